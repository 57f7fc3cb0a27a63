/*
 * Checks the list behind the developer panel's buttons: adding, replacing, looking up, searching,
 * and hiding whole groups. Entries are identified by their button text, and the order of the list
 * is part of the result, so most checks compare the full sequence of texts. Operations that put an
 * entry back place it at the end.
 */
#include "devtools/cheat_code_entries.h"

#include <gtest/gtest.h>

namespace {

using Tavo::Modules::CheatCodeEntries;
using Tavo::Modules::CheatCodeParam;
using Tavo::Modules::CheatCodeType;

std::vector<std::string> Texts(const CheatCodeEntries& e) {
    std::vector<std::string> texts;
    for (const auto& entry : e.List())
        texts.push_back(entry.buttonText);
    return texts;
}

TEST(CheatCodeEntries, ReAddingReplacesAndMovesToTheEnd) {
    CheatCodeEntries e;
    int first = 0, second = 0;
    // The two actions bump separate counters, so calling the stored one shows which registration
    // survived under the shared text.
    e.AddCheatCodeButton("RESET Player Data!!!!!", [&](CheatCodeParam&) { ++first; });
    e.AddCheatCodeButtonWithInput("Time Scale", {}, {{"", std::string("2")}});
    e.AddCheatCodeButton("RESET Player Data!!!!!", [&](CheatCodeParam&) { ++second; });
    EXPECT_EQ(Texts(e), (std::vector<std::string>{"Time Scale", "RESET Player Data!!!!!"}));
    CheatCodeParam* reset = e.GetCheatCodeParam("RESET Player Data!!!!!");
    ASSERT_NE(reset, nullptr);
    reset->action(*reset);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    e.RemoveCheatCodeButtonByName("Time Scale");
    EXPECT_EQ(e.GetCheatCodeParam("Time Scale"), nullptr);

    auto& dropdown = e.AddCheatCodeButtonWithDropdown("Create Exception!!!!!", {},
                                                      {"Exception", "OutOfRange", "Null"}, 1);
    EXPECT_EQ(dropdown.type, CheatCodeType::ButtonWithDropdown);
    EXPECT_EQ(dropdown.dropdownParam.selected(), "OutOfRange");
    // Index 7 lies beyond the three options. The selection then reads as empty text instead of
    // indexing past the end.
    dropdown.dropdownParam.value = 7;
    EXPECT_EQ(dropdown.dropdownParam.selected(), "");
}

TEST(CheatCodeEntries, SearchIgnoresCase) {
    CheatCodeEntries e;
    for (const char* text :
         {"RESET Player Data!!!!!", "Show FPS", "RESET Player Data but same AB test"})
        e.AddCheatCodeButton(text, {});
    // The results are positions in the list, in list order, not the entries themselves.
    EXPECT_EQ(e.Search("reset"), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(e.Search("RESET"), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(e.Search(""), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_TRUE(e.Search("nothing").empty());
}

TEST(CheatCodeEntries, ToggleClassHidesAndShowsItsFieldsAtTheEnd) {
    CheatCodeEntries e;
    for (const char* text : {"Game/timeDelayFullAds", "Show FPS", "Game/isTutorial", "GameX/other"})
        e.AddCheatCodeButton(text, {});
    // The return value is the new visibility: false after hiding, true after showing. A field
    // belongs to the class only if its text has the name followed by a slash, so "GameX/other"
    // stays.
    EXPECT_FALSE(e.ToggleClassParam("Game"));
    EXPECT_EQ(Texts(e), (std::vector<std::string>{"Show FPS", "GameX/other"}));
    e.AddCheatCodeButton("Set Level", {});
    EXPECT_TRUE(e.ToggleClassParam("Game"));
    // Restored fields go behind "Set Level", which was added while they were hidden, and keep
    // their order among themselves.
    EXPECT_EQ(Texts(e), (std::vector<std::string>{"Show FPS", "GameX/other", "Set Level",
                                                  "Game/timeDelayFullAds", "Game/isTutorial"}));
}

}  // namespace
