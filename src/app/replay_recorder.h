#pragma once
// ReplayRecorder: records each level the player plays, for bug reports: the level
// number, a hash of its document, the random seed the level starts from, the
// content of every container handed out, the outcome of every shuffle, and every
// accepted drop (column) and booster use with its frame; an action taken on a
// resting board is preceded by a wait for rest and the player's pause. The
// replay hands out the same
// contents and shuffles, so it does not depend on when the player dropped or on
// what else drew from the shared generator. A finished level is saved
// into the data folder's "replays/" (the newest 20 kept) as a scenario that
// `wobble-scenario --replay FILE` plays back headless to the same board, which the
// file holds too. The panel's "Save replay of this level" saves the level in play.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/object.h"

namespace Tavo::Features::GamePlay {
class NormalLevelController;
}

namespace Tavo::Modules {

class ReplayRecorder : public Engine::Behaviour {
public:
    // The game's runs record; tests and tools that play the scene leave it off.
    static inline bool recordingEnabled = false;
    static constexpr int kKeptReplays = 20;
    static inline ReplayRecorder* instance = nullptr;

    // Contract: once; hooks the level loads and the buses, adds the panel's entry.
    void Awake() override;
    // Contract: unhooks.
    void OnDestroy() override;
    // Contract: every frame, after the routines; notes when the board came to rest.
    void LateUpdate() override;

    // The level in play (or the last one) as a replay scenario; null before any level.
    Engine::Json::Tree CurrentReplay() const;
    // Writes CurrentReplay to replays/ (pruning to the newest kKeptReplays); the
    // file, or empty with `error` set.
    std::filesystem::path SaveCurrent(std::string& error);

    // A stable hash of a level document's text (hex).
    static std::string DocumentHash(const std::string& text);
    // The board of the loaded scene: every occupied node with its container and
    // blocks, the moves and objectives left.
    static Engine::Json::Tree BoardSnapshot();
    // The shipped document of a level number (empty when none).
    static std::string LevelDocument(int levelNumber);
    static std::filesystem::path ReplayFolder();

private:
    // Seconds a pause on a resting board is recorded up to.
    static constexpr double kLongestSettle = 5.0;

    void OnLevelLoad(int level);
    // Before an action: when the board was resting, a wait for rest (always, or
    // only when the player paused) and the pause itself.
    void AddRestWait(int frame, bool always);
    std::optional<double> m_RestSince;  // game time the board has rested since
    std::optional<double> m_BusyAt;     // game time it was last seen busy
    Engine::WeakRef<Features::GamePlay::NormalLevelController> m_Controller;
    int m_Tap = 0;
    bool m_HaveLevel = false;
    Engine::Json::Tree m_Replay;
    int m_StartFrame = 0;
};

}  // namespace Tavo::Modules
