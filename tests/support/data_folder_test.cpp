/*
 * Gives each test a reset runtime and a data folder of its own, and lets one test play several
 * runs over that folder by resetting memory between them.
 */
#include "support/data_folder_test.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "support/test_env.h"

namespace TestSupport {

void DataFolderTest::SetUp() {
    Engine::Runtime::Reset();
    Engine::Debug::SetStderrEnabled(false);
    Engine::Application::SetPersistentDataPath(m_dir.str());
    // Throws when the settings cannot be used, so the test stops during set-up.
    UseShippedSecuritySettings();
}

void DataFolderTest::TearDown() {
    Engine::Runtime::Reset();
    Engine::Application::SetPersistentDataPath("");
    Engine::Debug::SetStderrEnabled(true);
}

void DataFolderTest::StartScene(const std::string& name, std::function<void()> build) {
    Engine::SceneManager::RegisterScene(name, std::move(build));
    Engine::SceneManager::LoadSceneImmediate(name);
    Engine::Runtime::Step();
}

void DataFolderTest::EndRun() {
    // Shutdown has to come before Reset: the quit save needs the state that Reset forgets.
    Engine::Runtime::Shutdown();
    Engine::Runtime::Reset();
    Engine::Application::SetPersistentDataPath(m_dir.str());
    UseShippedSecuritySettings();
}

}  // namespace TestSupport
