/*
 * Builds the parameters of the tracking events. Values from the game and player records are read
 * when GetParams runs, while values given to a constructor stay as they were when the event was
 * made. The record lookup in DataGame and DataPlayer is shared by the events that need either
 * record.
 */
#include "services/tracking_events.h"

#include "flow/game.h"
#include "flow/player_secret.h"
#include "framework/pool.h"

namespace Tavo::TrackingEvent {

// An event built before the flow has published its records reports empty values
// rather than reading through a null record.
const ::Tavo::Game& Game::DataGame() const {
    // A record set on the event wins over the published one. The empty fallback is static so that
    // the returned reference stays valid after the call.
    if (m_DataGame) return *m_DataGame;
    if (const ::Tavo::Game* published = Pool::Get<::Tavo::Game>()) return *published;
    static const ::Tavo::Game none{};
    return none;
}
const PlayerSecret& Game::DataPlayer() const {
    if (m_DataPlayer) return *m_DataPlayer;
    if (const PlayerSecret* published = Pool::Get<PlayerSecret>()) return *published;
    static const PlayerSecret none{};
    return none;
}

AnalyticParams Level::GetParams() const {
    // The qualified name picks the base version; a plain GetParams() would dispatch back to the
    // most derived override and recurse without end.
    AnalyticParams p = Game::GetParams();
    p.Set("level", DataPlayer().levelTracking);
    return p;
}

AnalyticParams ResultLevel::GetParams() const {
    AnalyticParams p = Level::GetParams();
    p.Set("time", DataGame().TimeFinishLevel());
    p.Set("session_count", DataPlayer().LevelSessionCount());
    return p;
}

// The full set is level, time, session_count and result.
AnalyticParams GameOver::GetParams() const {
    AnalyticParams p = ResultLevel::GetParams();
    p.Set("result", m_IsWin);
    return p;
}

AnalyticParams LevelDetail::GetParams() const {
    AnalyticParams p = Level::GetParams();
    p.Set("feature_mode", std::string("normal"));
    // The same value as "level", sent under a second key.
    p.Set("feature_current_level", DataPlayer().levelTracking);
    return p;
}

AnalyticParams LevelDetailWithText::GetParams() const {
    AnalyticParams p = LevelDetail::GetParams();
    p.Set(m_Key, m_Text);
    return p;
}

AnalyticParams ShowScreenLose::GetParams() const {
    AnalyticParams p = LevelDetail::GetParams();
    p.Set("lose_type", std::string(m_IsOutOfSpace ? "out_of_space" : "out_of_moves"));
    p.Set("lose_times", m_LoseTimes);
    return p;
}

AnalyticParams UseHelper::GetParams() const {
    AnalyticParams p = LevelDetail::GetParams();
    p.Set("id_item", m_IdItem);
    return p;
}

// Adds to the id_item set by UseHelper, so the item is not set again here.
AnalyticParams ReceiveHelper::GetParams() const {
    AnalyticParams p = UseHelper::GetParams();
    p.Set("count_helper", m_Count);
    p.Set("from_feature", m_From);
    return p;
}

AnalyticParams ClickBtn::GetParams() const {
    AnalyticParams p = Level::GetParams();
    p.Set("id_button", m_IdButton);
    return p;
}

AnalyticParams ClickBtnGold::GetParams() const {
    AnalyticParams p = ClickBtn::GetParams();
    // The coin balance lives in the currency record, created on first use.
    p.Set("user_gold", const_cast<PlayerSecret&>(DataPlayer()).GetCurrencyData().numberCoin);
    return p;
}

// The gold amount is the number the caller passed, not the balance in the player record that
// ClickBtnGold reads.
AnalyticParams ClickBtnGoldInCome::GetParams() const {
    AnalyticParams p = Level::GetParams();
    p.Set("id_button", m_IdButton);
    p.Set("user_gold", m_Gold);
    return p;
}

// Here user_gold is text, whereas the income event sends it as an int.
AnalyticParams ClickBtnGoldSpend::GetParams() const {
    AnalyticParams p = Level::GetParams();
    p.Set("id_button", m_IdButton);
    p.Set("user_gold", m_Gold);
    return p;
}

}  // namespace Tavo::TrackingEvent
