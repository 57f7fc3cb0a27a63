/*
 * Keeps one ordered list of panel entries and, beside it, a store of entries taken out of that
 * list per class name. The typed add functions all go through AddCheatCode, which drops an older
 * entry with the same text before appending, and then fill in what their kind needs. Entries live
 * by value in a vector, so a reference, pointer or index handed out holds only until the list next
 * changes.
 */
#include "devtools/cheat_code_entries.h"

#include <algorithm>
#include <cctype>

#include "engine/runtime.h"

namespace Tavo::Modules {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is defined only for EOF and values that fit unsigned char, so a character above
    // 127, negative where char is signed, has to be cast first.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

CheatCodeEntries& CheatCodeEntries::Shared() {
    static CheatCodeEntries entries;
    // Each test starts from an empty panel, as each run does.
    static const bool resetHook = [] {
        // Assigning a fresh object keeps the address that Shared hands out but drops both the
        // listed and the hidden entries. The static flag makes the hook register once.
        Engine::Runtime::AddResetHook([] { entries = CheatCodeEntries(); });
        return true;
    }();
    (void)resetHook;
    return entries;
}

CheatCodeParam& CheatCodeEntries::AddCheatCode(CheatCodeType type, const std::string& buttonText) {
    RemoveCheatCodeButtonByName(buttonText);
    CheatCodeParam& entry = m_CheatCodeParamList.emplace_back();
    entry.type = type;
    entry.buttonText = buttonText;
    return entry;
}

CheatCodeParam& CheatCodeEntries::AddCheatCodeButton(const std::string& buttonText,
                                                     std::function<void(CheatCodeParam&)> onClick) {
    CheatCodeParam& entry = AddCheatCode(CheatCodeType::Button, buttonText);
    entry.action = std::move(onClick);
    return entry;
}

CheatCodeParam& CheatCodeEntries::AddCheatCodeButtonWithInput(
    const std::string& buttonText, std::function<void(CheatCodeParam&)> onClick,
    std::vector<InputParam> inputs) {
    CheatCodeParam& entry = AddCheatCode(CheatCodeType::ButtonWithInputText, buttonText);
    entry.action = std::move(onClick);
    entry.inputParams = std::move(inputs);
    return entry;
}

CheatCodeParam& CheatCodeEntries::AddCheatCodeButtonWithDropdown(
    const std::string& buttonText, std::function<void(CheatCodeParam&)> onClick,
    std::vector<std::string> options, int defaultValue) {
    CheatCodeParam& entry = AddCheatCode(CheatCodeType::ButtonWithDropdown, buttonText);
    entry.action = std::move(onClick);
    entry.dropdownParam.options = std::move(options);
    entry.dropdownParam.value = defaultValue;
    return entry;
}

CheatCodeParam* CheatCodeEntries::GetCheatCodeParam(std::string_view buttonText) {
    for (CheatCodeParam& entry : m_CheatCodeParamList)
        if (entry.buttonText == buttonText) return &entry;
    return nullptr;
}

void CheatCodeEntries::RemoveCheatCodeButtonByName(std::string_view buttonText) {
    std::erase_if(m_CheatCodeParamList,
                  [&](const CheatCodeParam& entry) { return entry.buttonText == buttonText; });
}

bool CheatCodeEntries::ToggleClassParam(const std::string& className) {
    auto hidden = dictionaryCheatCodeFromObject.find(className);
    // A class toggled while it had no entries leaves an empty vector here. That counts as not
    // hidden, so the next toggle tries to hide again.
    if (hidden != dictionaryCheatCodeFromObject.end() && !hidden->second.empty()) {
        for (CheatCodeParam& entry : hidden->second)
            m_CheatCodeParamList.push_back(std::move(entry));
        dictionaryCheatCodeFromObject.erase(hidden);
        return true;
    }
    const std::string prefix = className + "/";
    std::vector<CheatCodeParam>& store = dictionaryCheatCodeFromObject[className];
    // The partition keeps the order on both sides: for class Game, the list A, Game/x, B, Game/y
    // becomes A, B, Game/x, Game/y, and the tail from Game/x on moves to the store.
    auto keep = std::stable_partition(
        m_CheatCodeParamList.begin(), m_CheatCodeParamList.end(),
        [&](const CheatCodeParam& entry) { return !entry.buttonText.starts_with(prefix); });
    std::move(keep, m_CheatCodeParamList.end(), std::back_inserter(store));
    m_CheatCodeParamList.erase(keep, m_CheatCodeParamList.end());
    return false;
}

std::vector<std::size_t> CheatCodeEntries::Search(std::string_view search) const {
    const std::string needle = Lower(search);
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < m_CheatCodeParamList.size(); ++i)
        if (needle.empty() ||
            Lower(m_CheatCodeParamList[i].buttonText).find(needle) != std::string::npos)
            shown.push_back(i);
    return shown;
}

}  // namespace Tavo::Modules
