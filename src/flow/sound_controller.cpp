/*
 * Plays the game's clips in answer to events, clicks and changes in the coin balance. Level
 * results arrive through OnEventRaise, board events through the dispatcher listeners that Listen
 * adds and removes. Most sounds play at once, but merges are only counted and coins only compared,
 * and LateUpdate turns each into at most one sound a frame. Awake and OnDestroy are a pair: what
 * the first hooks up the second takes down.
 */
#include "flow/sound_controller.h"

#include "engine/audio.h"
#include "engine/ui/button.h"
#include "flow/game_settings.h"
#include "flow/game_sounds.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/pool.h"

namespace Tavo {

using Features::Common::EventCallback;
using Features::Common::EventDispatcher;
namespace G = EventList::GamePlay;

namespace {
// Made once per process, on the first sound played on a sound device: the clips
// never change. A run without a device (headless, no sound card) plays nothing, so
// it spends neither the time nor the few megabytes of synthesising them.
const GameSounds& Sounds() {
    // Holds only null clips. The device is asked for at every call, so a first call without one
    // does not stop the real set from being made later.
    static const GameSounds silent;
    if (!Engine::Audio::HasBackend()) return silent;
    static const GameSounds sounds = GameSounds::Make();
    return sounds;
}

int Coins() {
    auto* player = Pool::Get<PlayerSecret>();
    return player ? player->GetCurrencyData().numberCoin : 0;
}
}  // namespace

void SoundController::LocateController() {
    Controllers::Add(this);
}

bool SoundController::IsActive() const {
    return gameObject() && gameObject()->activeSelf();
}

void SoundController::Awake() {
    // Comes first so that a stored mute is in force before the click hook and the listeners can
    // play anything.
    GameSettings::ApplySound();
    Engine::UI::Button::SetClickSoundHook([] { Engine::Audio::Play(Sounds().click, 0.8f); });
    Listen(true);
}

void SoundController::Start() {
    if (Engine::Audio::HasBackend()) Engine::Audio::PlayLoop(Sounds().music, kMusicVolume);
    // Takes the balance already held as the baseline, so that it is not heard as a gain in the
    // first frame.
    m_LastCoins = Coins();
}

void SoundController::OnDestroy() {
    Listen(false);
    // The hook is set on the Button class, not on this object, so it would go on playing clicks
    // after the controller is gone.
    Engine::UI::Button::SetClickSoundHook(nullptr);
    Engine::Audio::StopLoops();
}

void SoundController::Listen(bool on) {
    // One table serves both directions, so a listener added here is also removed on destroy. The
    // callbacks hold this object's pointer and must not outlive it.
    const std::pair<std::string_view, EventCallback> listeners[] = {
        {G::DROP_A_BLOCK, EventCallback{this, &SoundController::OnDrop}},
        {G::BLOCK_LANDING, EventCallback{this, &SoundController::OnLanding}},
        {G::MERGED_JELLY_BLOCKS, EventCallback{this, &SoundController::OnMerged}},
        {G::RESOLVED_CANDY_BLOCK, EventCallback{this, &SoundController::OnCandy}},
        {G::RESOLVED_FROZEN_BLOCK, EventCallback{this, &SoundController::OnFrozen}},
        {G::RESOLVED_WOODEN_BOX, EventCallback{this, &SoundController::OnWooden}},
    };
    for (const auto& [name, callback] : listeners) {
        if (on)
            EventDispatcher::RegisterListener(name, callback);
        else
            EventDispatcher::UnregisterListener(name, callback);
    }
}

void SoundController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == G::LEVEL_WIN) Engine::Audio::Play(Sounds().win);
    if (gameEvent == G::LEVEL_LOSE) Engine::Audio::Play(Sounds().lose);
}

void SoundController::OnDrop(const std::any&) {
    Engine::Audio::Play(Sounds().drop, 0.6f);
}
void SoundController::OnLanding(const std::any&) {
    Engine::Audio::Play(Sounds().land, 0.7f);
}
void SoundController::OnMerged(const std::any&) {
    // Only counted here, because several merges can fall in one frame and should make one sound,
    // chosen by their number.
    ++m_MergesThisFrame;
}
void SoundController::OnCandy(const std::any&) {
    Engine::Audio::Play(Sounds().candy);
}
void SoundController::OnFrozen(const std::any&) {
    Engine::Audio::Play(Sounds().iceCrack);
}
void SoundController::OnWooden(const std::any&) {
    Engine::Audio::Play(Sounds().boxBreak);
}

void SoundController::LateUpdate() {
    if (m_MergesThisFrame > 0) {
        // Turns the count into an index and caps it: 1 merge picks clip 0, 3 pick clip 2, and 8
        // pick clip 4, the last one.
        const int step = std::min(m_MergesThisFrame, GameSounds::kMergeSteps) - 1;
        Engine::Audio::Play(Sounds().merge[static_cast<size_t>(step)]);
        m_MergesThisFrame = 0;
    }
    const int coins = Coins();
    // A negative m_LastCoins means there is no balance to compare with yet. A gain of any size
    // makes one sound, and spending is silent but still moves the baseline.
    if (m_LastCoins >= 0 && coins > m_LastCoins) Engine::Audio::Play(Sounds().coin, 0.7f);
    m_LastCoins = coins;
}

}  // namespace Tavo
