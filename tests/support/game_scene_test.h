#pragma once
// GameSceneTest: a test that plays the real game scene headless on a data folder of
// its own: boot, kill and relaunch on the same folder, run seconds of frames, read
// the coin balance, count the play events the screens raise, and keep screenshots
// (WOBBLE_KEEP_SHOTS=DIR).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/gameplay_events.h"
#include "engine/render_backend.h"
#include "support/temp_dir.h"

namespace TestSupport {

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the game scene on the data folder, as a launch of the app does; the
    // event counts below take in what is raised after its first two frames.
    virtual void Boot();
    // The app is killed (nothing more runs, no quit save) and started again.
    void KillAndRelaunch();
    // Saves `level` as the player's level and relaunches on it.
    void RelaunchAtLevel(int level);
    void Seconds(float s);
    int& Coins();
    // Captures the frame into m_last and keeps it when asked. False where this build
    // cannot draw; a capture that fails where it can draw fails the test.
    bool Shot(const std::string& name);
    // Shot for a test that reads the picture: skipped where this build cannot draw.
    void ShotOrSkip(const std::string& name);

    TempDir m_dir;
    bool m_canShoot = false;
    Engine::Image m_last;
    // Raised so far (from each boot's third frame on): new games, level continues,
    // boosters used (by type).
    int newGames = 0;
    int continues = 0;
    std::vector<Tavo::Features::Common::HelperType> helpers;

private:
    int m_Tap = 0;
};

}  // namespace TestSupport
