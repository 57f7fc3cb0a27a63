// CommonButton: a click raises the named controller-bus event and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "framework/common_button.h"
#include "framework/event_controller.h"
#include "framework/event_tap.h"

namespace {
// Clicks a UI button and checks which event names reach the controller bus. The fixture starts a
// live EventController, runs a frame, and then adds a tap that copies Controller-bus names into
// raised, so start-up traffic is not recorded. The tap captures the fixture, so it has to be
// removed before the fixture goes away.
class CommonButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::GameObject::Create("EventController")->AddComponent<Tavo::EventController>();
        Engine::Runtime::RunFrames(1);
        m_Tap = Tavo::EventTap::Add([this](const Tavo::TappedEvent& e) {
            if (e.bus == Tavo::EventBus::Controller) raised.emplace_back(e.name);
        });
    }
    void TearDown() override {
        Tavo::EventTap::Remove(m_Tap);
        Engine::Runtime::Reset();
    }
    int m_Tap = 0;
    std::vector<std::string> raised;
};
}  // namespace

TEST_F(CommonButtonTest, ClickRaisesTheEventInsteadOfEveryEarlierHandler) {
    Engine::GameObject* o = Engine::GameObject::Create("Next");
    auto* button = o->AddComponent<Engine::UI::Button>();
    int oldHandler = 0;
    button->AddListener([&] { ++oldHandler; });
    auto* common = o->AddComponent<Tavo::CommonButton>();
    common->SetEvent("GamePlay.NEXT_LEVEL");
    common->SetEvent("GamePlay.NEW_GAME");  // a second binding replaces the first
    button->Click();
    // The handler added before CommonButton is gone, not merely run later: the click leaves the
    // counter at 0 and one listener remains.
    EXPECT_EQ(oldHandler, 0);
    EXPECT_EQ(raised, std::vector<std::string>{"GamePlay.NEW_GAME"});
    EXPECT_EQ(button->listenerCount(), 1);
}

TEST_F(CommonButtonTest, WithoutAButtonItOnlyWarns) {
    // Muted just around the call that is expected to warn; SetEvent must return normally without a
    // Button.
    Engine::Debug::SetStderrEnabled(false);
    Engine::GameObject* o = Engine::GameObject::Create("Plain");
    o->AddComponent<Tavo::CommonButton>()->SetEvent("GamePlay.NEW_GAME");
    Engine::Debug::SetStderrEnabled(true);
    EXPECT_TRUE(raised.empty());
}
