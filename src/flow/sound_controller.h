#pragma once
// SoundController: plays the game's sounds for what happens: button clicks, drops
// and landings, merges (brighter for more blocks merged in one step), ice cracks,
// box breaks, candies, coins arriving, the win and lose jingles, and a quiet tune
// behind it all. The settings' sound switch mutes everything; with no sound device
// (headless runs, tests) nothing is heard and nothing else changes.

#include <any>

#include "framework/base_game_behaviour.h"
#include "framework/event_listener.h"
#include "framework/registration.h"

namespace Tavo {

class SoundController : public BaseGameBehaviour, public IController, public IEventListener {
public:
    // Volume of the background tune (effects play at full volume).
    static constexpr float kMusicVolume = 0.12f;

    void LocateController() override;
    bool IsActive() const override;
    // Contract: win and lose jingles.
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    // Contract: the stored switch applies; listens to the board's news and the clicks.
    void Awake() override;
    // Contract: the tune starts.
    void Start() override;
    // Contract: one merge sound for the merges of this frame; the coin sound when the
    // balance grew.
    void LateUpdate() override;
    // Contract: stops listening and stops the tune.
    void OnDestroy() override;

private:
    void OnDrop(const std::any&);
    void OnLanding(const std::any&);
    void OnMerged(const std::any&);
    void OnCandy(const std::any&);
    void OnFrozen(const std::any&);
    void OnWooden(const std::any&);
    void Listen(bool on);
    int m_MergesThisFrame = 0;
    int m_LastCoins = -1;
};

}  // namespace Tavo
