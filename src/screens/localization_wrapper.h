#pragma once
// LocalizationWrapper: the localisation facade. The game ships one language, so a
// term translates to itself; texts are still built from their segments so a real
// translation can be slotted in behind the same calls.

#include <string>
#include <vector>

namespace Engine::UI {
class Text;
}

namespace Tavo {

struct LocalizeContent {
    std::string content;
    bool isLocalize = false;  // the segment is a term to translate
};

class LocalizationWrapper {
public:
    static std::string CurrentLanguage();
    static void ChangeLanguage(const std::string& language);
    static std::string GetTranslation(const std::string& term);
    static void Translation(Engine::UI::Text* text, const std::string& term,
                            const std::string& suffix = "", const std::string& prefix = "");
    static void Translation(Engine::UI::Text* text, const std::vector<LocalizeContent>& contents);
    static void LocalizeAll(bool force);
};

}  // namespace Tavo
