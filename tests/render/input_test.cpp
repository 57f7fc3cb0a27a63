// Pointer input: platform events through the letterboxed view into screen and
// world points, the primary-pointer rule, triggers and interceptors, focus loss.
#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/transform.h"

using namespace Engine;

namespace {
// Reports scripted window events; draws nothing.
class ScriptedBackend : public RenderBackend {
public:
    ScriptedBackend(Vector2Int drawable, float scale) : m_drawable(drawable), m_scale(scale) {}
    std::vector<RawInputEvent> pending;
    bool CreateWindow(const WindowConfig&, std::string&) override { return true; }
    Vector2Int DrawableSize() const override { return m_drawable; }
    float PixelScale() const override { return m_scale; }
    void BeginFrame(Color) override {}
    void SetClipRect(int, int, int, int) override {}
    void DrawMesh(const Vertex*, int, const int*, int) override {}
    void DrawText(const TextDraw&) override {}
    Vector2 MeasureText(const std::string&, float h, bool) override { return {h, h}; }
    void EndFrame() override {}
    bool ReadPixels(Image&) override { return false; }
    void PollInput(std::vector<RawInputEvent>& out) override {
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    }
    bool Draws() const override { return false; }

private:
    Vector2Int m_drawable;
    float m_scale;
};

class PauseRecorder : public Behaviour {
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

struct Recorded {
    EventTriggerType type;
    Vector2 screen;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }

    ScriptedBackend* Install(Vector2Int drawable, float scale) {
        auto owned = std::make_unique<ScriptedBackend>(drawable, scale);
        ScriptedBackend* raw = owned.get();
        Rendering::SetBackend(std::move(owned));
        std::string error;
        Rendering::OpenWindow({}, error);
        return raw;
    }
    PointerEventTrigger* MakeTrigger(std::vector<Recorded>& log) {
        auto* t = GameObject::Create("area")->AddComponent<PointerEventTrigger>();
        for (auto type : {EventTriggerType::PointerDown, EventTriggerType::Drag,
                          EventTriggerType::PointerUp, EventTriggerType::Cancel})
            t->AddListener(type, [&log, type](const PointerEvent& e) {
                log.push_back({type, e.screenPosition});
            });
        return t;
    }
};
}  // namespace

TEST_F(InputTest, WindowPointsMapIntoTheLetterboxedView) {
    // A high-DPI window 540 x 1300 points (1080 x 2600 pixels): the view is
    // 1080 x 2340 pixels with 130-pixel bars above and below.
    ScriptedBackend* b = Install({1080, 2600}, 2.0f);
    ASSERT_EQ(Screen::width(), 1080);
    ASSERT_EQ(Screen::height(), 2340);
    std::vector<Recorded> log;
    MakeTrigger(log);
    struct Case {
        RawInputType type;
        Vector2 window;
        Vector2 screen;
    };
    const Case cases[] = {
        {RawInputType::PointerDown, {270, 650}, {540, 1170}},  // middle of the view
        {RawInputType::PointerMove, {0, 65}, {0, 2340}},       // top-left corner
        {RawInputType::PointerMove, {540, 1235}, {1080, 0}},   // bottom-right corner
        {RawInputType::PointerUp, {540, 1300}, {1080, -130}},  // released on the bar
    };
    for (const Case& c : cases)
        b->pending.push_back({c.type, 0, c.window, 0, {}});
    Runtime::Step();
    ASSERT_EQ(log.size(), 4u);
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_FLOAT_EQ(log[i].screen.x, cases[i].screen.x) << i;
        EXPECT_FLOAT_EQ(log[i].screen.y, cases[i].screen.y) << i;
    }
    // A press that starts on a bar is not a press.
    b->pending.push_back({RawInputType::PointerDown, 0, {100, 20}, 0, {}});
    Runtime::Step();
    EXPECT_EQ(log.size(), 4u);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, OnlyThePrimaryPointerDrivesTriggers) {
    std::vector<Recorded> log;
    MakeTrigger(log);
    GameObject* camObj = GameObject::Create("cam");
    camObj->transform()->SetPosition({3, 4, -10});
    camObj->AddComponent<Camera>()->SetOrthographicSize(6.5f);

    Input::SimulatePointer(PointerPhase::Down, {270, 585}, 1);
    Input::SimulatePointer(PointerPhase::Down, {10, 10}, 2);  // second finger
    Input::SimulatePointer(PointerPhase::Drag, {20, 20}, 2);
    Input::SimulatePointer(PointerPhase::Drag, {300, 585}, 1);
    Input::SimulatePointer(PointerPhase::Drag, {300, 585}, 1);  // no movement: no drag
    Runtime::Step();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].type, EventTriggerType::PointerDown);
    EXPECT_EQ(log[1].type, EventTriggerType::Drag);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    const PointerEvent& drag = Input::pointerEvents().back();
    EXPECT_FLOAT_EQ(drag.delta.x, 30.0f);
    EXPECT_NEAR(drag.worldPosition.x, 3.0f + 30.0f / 1170.0f * 13.0f, 1e-4);
    EXPECT_FLOAT_EQ(drag.worldPosition.y, 4.0f);
    EXPECT_FLOAT_EQ(drag.worldPosition.z, 0.0f);

    Input::SimulatePointer(PointerPhase::Up, {10, 10}, 2);  // not the primary
    Runtime::Step();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::SimulatePointer(PointerPhase::Up, {300, 585}, 1);
    Runtime::Step();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].type, EventTriggerType::PointerUp);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TriggersTakePressesInsideTheirAreaUnlessIntercepted) {
    std::vector<Recorded> lower, whole;
    PointerEventTrigger* area = MakeTrigger(lower);
    area->SetScreenArea({0, 0, 540, 600});
    MakeTrigger(whole);

    // Starts outside the area: only the whole-screen trigger hears the press, and
    // dragging into the area later does not hand it over.
    Input::SimulatePointer(PointerPhase::Down, {100, 900});
    Input::SimulatePointer(PointerPhase::Drag, {100, 300});
    Input::SimulatePointer(PointerPhase::Up, {100, 300});
    Runtime::Step();
    EXPECT_TRUE(lower.empty());
    EXPECT_EQ(whole.size(), 3u);

    // Starts inside: dragging out still reaches it until release.
    Input::SimulatePointer(PointerPhase::Down, {100, 300});
    Input::SimulatePointer(PointerPhase::Drag, {100, 1000});
    Input::SimulatePointer(PointerPhase::Up, {100, 1000});
    Runtime::Step();
    EXPECT_EQ(lower.size(), 3u);

    // An interceptor (a button) takes the whole press from every trigger.
    int id = Input::AddInterceptor([](const PointerEvent& e) { return e.screenPosition.y < 100; });
    Input::SimulatePointer(PointerPhase::Down, {100, 50});
    Input::SimulatePointer(PointerPhase::Drag, {100, 300});
    Input::SimulatePointer(PointerPhase::Up, {100, 300});
    Runtime::Step();
    EXPECT_EQ(lower.size(), 3u);
    EXPECT_EQ(whole.size(), 6u);
    Input::RemoveInterceptor(id);
}

// Losing focus pauses and cancels the press: the listeners hear Cancel, never a
// release, and game time stands still until focus comes back.
TEST_F(InputTest, FocusLossPausesCancelsAndQuitStops) {
    ScriptedBackend* b = Install({540, 1170}, 1.0f);
    auto* rec = GameObject::Create("rec")->AddComponent<PauseRecorder>();
    std::vector<Recorded> log;
    MakeTrigger(log);
    Input::SimulatePointer(PointerPhase::Down, {100, 100});
    Runtime::Step();
    b->pending.push_back({RawInputType::FocusLost, 0, {}, 0, {}});
    b->pending.push_back({RawInputType::FocusLost, 0, {}, 0, {}});  // reported twice: paused once
    Runtime::Step();
    EXPECT_TRUE(Application::isPaused());
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].type, EventTriggerType::Cancel);
    float pausedAt = Time::time();
    Runtime::RunFrames(30);
    EXPECT_EQ(Time::time(), pausedAt) << "no game time passes while paused";
    Input::SimulatePointer(PointerPhase::Up, {100, 100});  // a late release: not delivered
    Runtime::Step();
    EXPECT_EQ(log.size(), 2u);
    b->pending.push_back({RawInputType::FocusGained, 0, {}, 0, {}});
    Runtime::Step();
    EXPECT_EQ(rec->calls, (std::vector<bool>{true, false}));
    Runtime::Step();
    EXPECT_GT(Time::time(), pausedAt);
    b->pending.push_back({RawInputType::Quit, 0, {}, 0, {}});
    Runtime::Step();
    EXPECT_TRUE(Application::isQuitRequested());
}
