#pragma once
// DataFolderTest: a test that runs game code as a fresh process would, on a data
// folder of its own: the runtime reset, the shipped security settings, the log kept
// off stderr. StartScene loads a scene built in the test and runs its first frame;
// EndRun quits the run and forgets everything in memory, so the next run starts on
// the same folder as a relaunch does.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace TestSupport {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Registers `build` as the scene `name`, loads it and runs one frame.
    static void StartScene(const std::string& name, std::function<void()> build);
    // The process quits (the quit save runs) and a new one starts on the folder.
    void EndRun();

    TempDir m_dir;
};

}  // namespace TestSupport
