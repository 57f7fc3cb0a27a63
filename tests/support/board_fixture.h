#pragma once
// A headless board for tests: plays the game's own scene through HeadlessLevel (in
// a data folder of the test's own), loads a level document, records every event of the three buses
// and the log, and lets a test drop containers and wait until the board is still.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/event_param.h"
#include "framework/event_tap.h"
#include "headless/headless_level.h"
#include "level_data/custom_level_config.h"
#include "support/temp_dir.h"

namespace Tavo::Features::GamePlay {
class NormalLevelController;
class Grid;
class BaseBlockContainer;
}  // namespace Tavo::Features::GamePlay

namespace TestSupport {

struct RecordedEvent {
    Tavo::EventBus bus = Tavo::EventBus::Dispatcher;
    std::string name;
    std::any data;           // dispatcher payload
    Tavo::EventParam param;  // controller-bus record
    int frame = 0;
};

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Per-level overrides (ties, objectives, moves) the next Play uses.
    Tavo::Features::LevelV2::CustomLevelConfig custom;

    // Loads `document` as the player's level `levelNumber`; `prepared` contents (in
    // container notation) are handed out before any generated one.
    void Play(const std::string& document, int levelNumber = 2,
              const std::vector<std::string>& prepared = {});
    // Drops the held container over `column` and runs until the board is still.
    // False when no container could be dropped.
    bool Drop(int column);
    void RunUntilStill();

    Tavo::Features::GamePlay::NormalLevelController& Level() const;
    Tavo::Features::GamePlay::Grid& Board() const;
    Tavo::Features::GamePlay::HeadlessLevel& Headless() const { return *m_Level; }

    // The container on node (x, y) in notation, or "" when the node is free.
    std::string At(int x, int y) const;
    // The held container in notation, or "".
    std::string Held() const;
    // Every recorded event name, in order (all buses), without the services hub's own
    // signals ("Service.") and the banner layout, which follow real time rather than
    // the play.
    std::vector<std::string> Names() const;
    // Names of the recorded events among `filter`, in order.
    std::vector<std::string> Names(const std::vector<std::string_view>& filter) const;
    int Count(std::string_view name) const;
    // Recorded events of that name.
    std::vector<const RecordedEvent*> Events(std::string_view name) const;
    void ClearEvents() { m_Events.clear(); }
    // Log lines containing `text`.
    int LogCount(std::string_view text) const;
    // Objective amounts left, in order.
    std::vector<int> ObjectivesLeft() const;

private:
    std::unique_ptr<TempDir> m_DataDir;
    std::unique_ptr<Tavo::Features::GamePlay::HeadlessLevel> m_Level;
    std::vector<RecordedEvent> m_Events;
    std::vector<std::string> m_Log;
    int m_Tap = 0;
    int m_LogListener = 0;
};

}  // namespace TestSupport
