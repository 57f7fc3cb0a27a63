#pragma once
// GoldTextCountAnimation: the coin balance as a number that counts to the balance.
// Shown at once when enabled; counts in 1 s when the balance notifies its change,
// and (so that every counter on screen follows "Gameplay.UPDATE_CURRENCY") counts
// there too, quicker, as flying coins land.

#include <any>

#include "screens/ui_text_count_animation.h"

namespace Tavo {

class GoldTextCountAnimation : public UITextCountAnimation {
public:
    static constexpr float kCountSeconds = 1.0f;    // on "GamePlay.GOLD_CHANGE"
    static constexpr float kRefreshSeconds = 0.4f;  // on "Gameplay.UPDATE_CURRENCY"

    // Contract: shown again; the balance at once.
    void OnEnable() override;
    // Contract: first frame; subscribes to the balance's change notices.
    void Start() override;
    // Contract: unsubscribes.
    void OnDestroy() override;

private:
    void OnGoldChange();
    void OnUpdateCurrency(const std::any& payload);
    void CountToBalance(float seconds);
    bool m_Subscribed = false;
};

}  // namespace Tavo
