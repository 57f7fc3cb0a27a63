#pragma once
// The developer panel's entries: plain buttons, buttons with input fields and buttons
// with a dropdown, in display order. An entry's text is its identity: adding one with
// a text already present replaces it and moves it to the end.

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/cheat_code.h"

namespace Tavo::Modules {

struct InputParam {
    std::string label;
    std::any value = std::string();  // shown and edited as text
};

struct DropdownParam {
    int value = 0;  // selected index
    std::vector<std::string> options;
    bool isShowOption = false;
    float scrollViewVector = 0.0f;  // scroll of the unfolded option list
    // The selected option; empty when the index is outside the options.
    std::string selected() const {
        return value >= 0 && static_cast<std::size_t>(value) < options.size() ? options[value] : "";
    }
};

struct CheatCodeParam {
    CheatCodeType type = CheatCodeType::Button;
    std::function<void(CheatCodeParam&)> action;
    std::string buttonText;
    std::vector<InputParam> inputParams;
    DropdownParam dropdownParam;
};

class CheatCodeEntries {
public:
    // The process-wide list the developer panel draws; other parts add their entries
    // to it (A/B test selection, test notification).
    static CheatCodeEntries& Shared();

    CheatCodeParam& AddCheatCode(CheatCodeType type, const std::string& buttonText);
    CheatCodeParam& AddCheatCodeButton(const std::string& buttonText,
                                       std::function<void(CheatCodeParam&)> onClick);
    CheatCodeParam& AddCheatCodeButtonWithInput(const std::string& buttonText,
                                                std::function<void(CheatCodeParam&)> onClick,
                                                std::vector<InputParam> inputs);
    CheatCodeParam& AddCheatCodeButtonWithDropdown(const std::string& buttonText,
                                                   std::function<void(CheatCodeParam&)> onClick,
                                                   std::vector<std::string> options,
                                                   int defaultValue);
    // The first entry with that text, or nullptr.
    CheatCodeParam* GetCheatCodeParam(std::string_view buttonText);
    void RemoveCheatCodeButtonByName(std::string_view buttonText);
    // Shows the hidden entries of `className` again at the end (true), or hides every
    // entry whose text starts with className + "/" (false).
    bool ToggleClassParam(const std::string& className);
    // Indexes of the entries whose text contains `search`, ignoring case (all when empty).
    std::vector<std::size_t> Search(std::string_view search) const;

    const std::vector<CheatCodeParam>& List() const { return m_CheatCodeParamList; }
    std::vector<CheatCodeParam>& List() { return m_CheatCodeParamList; }

private:
    std::vector<CheatCodeParam> m_CheatCodeParamList;
    std::map<std::string, std::vector<CheatCodeParam>> dictionaryCheatCodeFromObject;
};

}  // namespace Tavo::Modules
