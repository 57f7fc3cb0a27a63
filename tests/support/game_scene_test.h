#pragma once
// GameSceneTest: a test that plays the real game scene headless on a data folder of
// its own: boot, kill and relaunch on the same folder, run seconds of frames, read
// the coin balance, and keep screenshots (WOBBLE_KEEP_SHOTS=DIR).

#include <gtest/gtest.h>

#include <string>

#include "engine/render_backend.h"
#include "support/temp_dir.h"

namespace TestSupport {

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the game scene on the data folder, as a launch of the app does.
    virtual void Boot();
    // The app is killed (nothing more runs, no quit save) and started again.
    void KillAndRelaunch();
    // Saves `level` as the player's level and relaunches on it.
    void RelaunchAtLevel(int level);
    void Seconds(float s);
    int& Coins();
    // Captures the frame (false when this build cannot draw); keeps it when asked.
    bool Shot(const std::string& name);

    TempDir m_dir;
    bool m_canShoot = false;
    Engine::Image m_last;
};

}  // namespace TestSupport
