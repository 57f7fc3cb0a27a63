// The raise observer sees every raise on the three buses, once, before delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "framework/event_controller.h"
#include "framework/event_dispatcher.h"
#include "framework/event_tap.h"
#include "framework/observer.h"

namespace {

using Tavo::EventBus;
using Tavo::EventTap;

class EventTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Tavo::Features::Common::EventDispatcher::Clear();
        // The callback captures this and appends to seen, so the tap must not outlive the fixture.
        // Each entry is the bus number, a colon and the event name, as in 0:GamePlay.NEW_GAME.
        id = EventTap::Add([this](const Tavo::TappedEvent& e) {
            seen.push_back(std::to_string(static_cast<int>(e.bus)) + ":" + std::string(e.name));
        });
    }
    void TearDown() override {
        // Also runs after RemovedTapHearsNothing, which has already removed this id, so a second
        // removal must do no harm.
        EventTap::Remove(id);
        Engine::Runtime::Reset();
    }
    int id = 0;
    std::vector<std::string> seen;
};

TEST_F(EventTapTest, ReportsEachBusOnceWhetherOrNotAnybodyListens) {
    Engine::GameObject::Create("EventController")->AddComponent<Tavo::EventController>();
    // Nothing here registers a listener for these names, so an entry in seen can only come from
    // the tap.
    Tavo::EventController::RaiseEvent("GamePlay.LEVEL_WIN");
    Tavo::Features::Common::EventDispatcher::RaiseEvent("Gameplay.DROP_A_BLOCK");
    Tavo::Observer::Notify("GamePlay.GOLD_CHANGE");
    EXPECT_EQ(seen, (std::vector<std::string>{"0:GamePlay.LEVEL_WIN", "1:Gameplay.DROP_A_BLOCK",
                                              "2:GamePlay.GOLD_CHANGE"}));
}

TEST_F(EventTapTest, DelayedControllerRaiseIsReportedWhenDelivered) {
    Engine::GameObject::Create("EventController")->AddComponent<Tavo::EventController>();
    Tavo::EventController::RaiseEventDelay(0.1f, "GamePlay.NEW_GAME");
    EXPECT_TRUE(seen.empty());
    // Ten frames must add up to the 0.1 second delay, so a frame has to last about 0.01 second or
    // more.
    Engine::Runtime::RunFrames(10);
    EXPECT_EQ(seen, std::vector<std::string>{"0:GamePlay.NEW_GAME"});
}

TEST_F(EventTapTest, RemovedTapHearsNothing) {
    EventTap::Remove(id);
    Tavo::Features::Common::EventDispatcher::RaiseEvent("Gameplay.DROP_A_BLOCK");
    EXPECT_TRUE(seen.empty());
    // IsActive takes no id, so this also expects no tap left over from elsewhere.
    EXPECT_FALSE(EventTap::IsActive());
}

}  // namespace
