/*
 * Declares analytics events that callers can handle through one base type, asking each for its
 * name, value and parameters. A class overrides GetParams only when it has something to add, so
 * many concrete events differ from their base in name alone. Game gives its subclasses access to
 * the game and player records, and constructor arguments carry what an event needs beyond them.
 * Choosing a base class therefore chooses which parameters are sent.
 */
#pragma once
// The tracking events: objects that name an analytics event and build its
// parameters from the shared game objects. Each level of the hierarchy adds its own
// parameters to those of its base, in that order. Upper-case names ("LEVEL") are
// abstract levels and are never pushed.

#include <string>

#include "services/analytic_params.h"

namespace Tavo {
// Forward declarations are enough because this header uses the two records only through pointers
// and references.
class Game;
class PlayerSecret;
}  // namespace Tavo

namespace Tavo::TrackingEvent {

// The defaults describe an event with value 1 and no parameters. None of the events below
// overrides GetValue, so each has the value 1.
class AnalyticEvent {
public:
    virtual ~AnalyticEvent() = default;
    virtual std::string Name() const { return "EVENT"; }
    virtual float GetValue() const { return 1.0f; }
    virtual AnalyticParams GetParams() const { return {}; }
};

// Reads the shared game objects (the ones given, else those published in Pool).
class Game : public AnalyticEvent {
public:
    std::string Name() const override { return "GAME"; }
    // Written ::Tavo::Game because plain Game means the event class inside this namespace.
    const ::Tavo::Game& DataGame() const;
    const PlayerSecret& DataPlayer() const;
    // Neither pointer is owned: a record set here must live as long as the event may read it. Null
    // means that the published record is looked up at each call.
    const ::Tavo::Game* m_DataGame = nullptr;
    const PlayerSecret* m_DataPlayer = nullptr;
};

// Neither this class nor Game overrides GetParams, so the event has an empty parameter set.
class OpenCheat : public Game {
public:
    std::string Name() const override { return "open_cheat"; }
};
class UnlockCheat : public Game {
public:
    std::string Name() const override { return "unlock_cheat"; }
};

class Level : public Game {
public:
    std::string Name() const override { return "LEVEL"; }
    AnalyticParams GetParams() const override;
};
class PlayLevel : public Level {
public:
    std::string Name() const override { return "play_level"; }
};
// Has the same parameters as PlayLevel; only the name tells the two apart.
class PlayLevelFirstTime : public Level {
public:
    std::string Name() const override { return "play_level_first_time"; }
};

// Adds the finish time from the game record and the session count from the player record.
class ResultLevel : public Level {
public:
    std::string Name() const override { return "RESULT_LEVEL"; }
    AnalyticParams GetParams() const override;
};
class GameOver : public ResultLevel {
public:
    explicit GameOver(bool isWin) : m_IsWin(isWin) {}
    std::string Name() const override { return "game_over"; }
    AnalyticParams GetParams() const override;

private:
    bool m_IsWin;
};

class LevelDetail : public Level {
public:
    std::string Name() const override { return "LEVEL_DETAIL"; }
    AnalyticParams GetParams() const override;
};
// Derives from LevelDetail and not from ResultLevel, so it has no time, session_count or result,
// unlike GameOver.
class GameOverLevelDetail : public LevelDetail {
public:
    std::string Name() const override { return "game_over_level_detail"; }
};
class PlayLevelDetail : public LevelDetail {
public:
    std::string Name() const override { return "play_level_detail"; }
};

// A detail event with one extra text parameter.
class LevelDetailWithText : public LevelDetail {
public:
    // Name and key are fixed per object, which lets a subclass define a whole event with just a
    // constructor.
    LevelDetailWithText(std::string name, std::string key, std::string text)
        : m_Name(std::move(name)), m_Key(std::move(key)), m_Text(std::move(text)) {}
    std::string Name() const override { return m_Name; }
    AnalyticParams GetParams() const override;

private:
    std::string m_Name, m_Key, m_Text;
};
// Uses the same "id_button" key as ClickBtn but also has the two feature parameters of
// LevelDetail.
class ClickBtnInMainGameFlow : public LevelDetailWithText {
public:
    explicit ClickBtnInMainGameFlow(std::string idButton)
        : LevelDetailWithText("click_btn_in_maingame_flow", "id_button", std::move(idButton)) {}
};
class SFAPosition : public LevelDetailWithText {
public:
    explicit SFAPosition(std::string position)
        : LevelDetailWithText("sfa_position", "position", std::move(position)) {}
};
class SRAPosition : public LevelDetailWithText {
public:
    explicit SRAPosition(std::string position)
        : LevelDetailWithText("sra_position", "position", std::move(position)) {}
};

// The flag selects one of two texts for "lose_type": true gives "out_of_space", false gives
// "out_of_moves".
class ShowScreenLose : public LevelDetail {
public:
    ShowScreenLose(bool isOutOfSpace, int loseTimes)
        : m_IsOutOfSpace(isOutOfSpace), m_LoseTimes(loseTimes) {}
    std::string Name() const override { return "show_screen_lose"; }
    AnalyticParams GetParams() const override;

private:
    bool m_IsOutOfSpace;
    int m_LoseTimes;
};

class UseHelper : public LevelDetail {
public:
    explicit UseHelper(std::string idItem) : m_IdItem(std::move(idItem)) {}
    std::string Name() const override { return "use_helper"; }
    AnalyticParams GetParams() const override;

protected:
    std::string m_IdItem;
};
// Being a UseHelper, it also matches a dynamic_cast to that type; the name is what separates
// receiving from using.
class ReceiveHelper : public UseHelper {
public:
    ReceiveHelper(std::string idItem, int count, std::string fromFeature)
        : UseHelper(std::move(idItem)), m_Count(count), m_From(std::move(fromFeature)) {}
    std::string Name() const override { return "receive_helper"; }
    AnalyticParams GetParams() const override;

private:
    int m_Count;
    std::string m_From;
};

class ClickBtn : public Level {
public:
    explicit ClickBtn(std::string idButton) : m_IdButton(std::move(idButton)) {}
    std::string Name() const override { return "click_btn"; }
    AnalyticParams GetParams() const override;

protected:
    std::string m_IdButton;
};
// The button name becomes part of the event name, and the id becomes a parameter:
// ClickBtnGold("shop", "b7") is named "click_btn_gold_shop" with id_button "b7". Both arguments
// are strings, so swapping them still compiles.
class ClickBtnGold : public ClickBtn {
public:
    ClickBtnGold(std::string buttonName, std::string idButton)
        : ClickBtn(std::move(idButton)), m_ButtonName(std::move(buttonName)) {}
    std::string Name() const override { return "click_btn_gold_" + m_ButtonName; }
    AnalyticParams GetParams() const override;

private:
    std::string m_ButtonName;
};
// Derives from Level rather than ClickBtn, so it keeps its own button id and is not a ClickBtn to
// code that tests the type.
class ClickBtnGoldInCome : public Level {
public:
    ClickBtnGoldInCome(std::string idButton, int userGold)
        : m_IdButton(std::move(idButton)), m_Gold(userGold) {}
    std::string Name() const override { return "click_btn_gold_income"; }
    AnalyticParams GetParams() const override;

private:
    std::string m_IdButton;
    int m_Gold;
};
// Takes the amount as text, so the caller decides how it is written.
class ClickBtnGoldSpend : public Level {
public:
    ClickBtnGoldSpend(std::string idButton, std::string userGold)
        : m_IdButton(std::move(idButton)), m_Gold(std::move(userGold)) {}
    std::string Name() const override { return "click_btn_gold_spend"; }
    AnalyticParams GetParams() const override;

private:
    std::string m_IdButton;
    std::string m_Gold;
};

}  // namespace Tavo::TrackingEvent
