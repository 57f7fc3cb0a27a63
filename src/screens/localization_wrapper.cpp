/*
 * Builds a text's caption by joining segments and setting the result on the text. The term form
 * wraps prefix, term and suffix as three segments and calls the segment form, which stores the
 * list under the text pointer before joining. The calls that change the language or relocalise
 * everything have empty bodies here.
 */
#include "screens/localization_wrapper.h"

#include <cstdlib>
#include <map>

#include "engine/ui/text.h"

namespace Tavo {
namespace {
std::map<Engine::UI::Text*, std::vector<LocalizeContent>>& Known() {
    static std::map<Engine::UI::Text*, std::vector<LocalizeContent>> known;
    return known;
}
}  // namespace

std::string LocalizationWrapper::CurrentLanguage() {
    const char* lang = std::getenv("LANG");
    std::string l = lang ? lang : "";
    // "de_DE.UTF-8" gives "de_DE"; without a dot, find returns npos and the whole string is kept.
    return l.rfind("en", 0) == 0 || l.empty() || l == "C" || l.rfind("C.", 0) == 0
               ? "English"
               : l.substr(0, l.find('.'));
}

void LocalizationWrapper::ChangeLanguage(const std::string&) {}

std::string LocalizationWrapper::GetTranslation(const std::string& term) {
    return term;
}

void LocalizationWrapper::Translation(Engine::UI::Text* text, const std::string& term,
                                      const std::string& suffix, const std::string& prefix) {
    Translation(text, {{prefix, false}, {term, true}, {suffix, false}});
}

void LocalizationWrapper::Translation(Engine::UI::Text* text,
                                      const std::vector<LocalizeContent>& contents) {
    if (!text) return;
    Known()[text] = contents;
    std::string joined;
    for (const LocalizeContent& c : contents)
        joined += c.isLocalize ? GetTranslation(c.content) : c.content;
    text->SetText(joined);
}

void LocalizationWrapper::LocalizeAll(bool) {}

}  // namespace Tavo
