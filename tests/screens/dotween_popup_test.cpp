// The stand-alone panel motion: the scale steps for each setting, the fade, and the
// animation id that lets a show stop a running hide.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/graphic.h"
#include "screens/dotween_popup.h"

using namespace Tavo;
using Engine::GameObject;

namespace {
// The component sits on a host object and animates a child panel that starts switched off. Time
// passes only through Run, so a check made straight after Show or Hide sees what the call did by
// itself, before a frame; the counters tell how often each event fired.
class DotweenPopUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Runtime::Configure({true, 1.0 / 100.0});
        shown = hidden = lost = 0;
        GameObject* host = GameObject::Create("Host");
        popup = host->AddComponent<DotweenPopUp>();
        panel = GameObject::Create("Panel", host->transform());
        panel->SetActive(false);
        popup->tweenObject = panel;
        popup->onShowComplete.Add([this] { ++shown; });
        popup->onHideComplete.Add([this] { ++hidden; });
        popup->onLostFocus.Add([this] { ++lost; });
    }
    void TearDown() override { Engine::Runtime::Reset(); }
    // One frame is 0.01 s. The added half rounds to the nearest frame, since the cast alone would
    // drop one if the product fell just short of a whole number: 0.15 s gives 15 frames.
    void Run(float seconds) { Engine::Runtime::RunFrames(static_cast<int>(seconds * 100 + 0.5f)); }
    float Scale() const { return panel->transform()->localScale().x; }

    DotweenPopUp* popup = nullptr;
    GameObject* panel = nullptr;
    int shown = 0, hidden = 0, lost = 0;
};

TEST_F(DotweenPopUpTest, ScaleStepsFollowTheSettings) {
    struct Case {
        const char* name;
        Engine::Vector3 to;
        bool offset, straight;
        float start;                      // scale right after Show
        // A negative value means the case has no fixed scale to meet at that moment.
        float atQuarter, atThreeQuarter;  // of popUpDuration (0.4 s)
        float end;
    };
    const Case cases[] = {
        // Overshoot to 1.25 in a quarter, settle back to 1 over the next half.
        {"overshoot", {1.25f, 1.25f, 1.25f}, false, false, 0.0f, 1.25f, 1.0f, 1.0f},
        // Target 1: one step over the whole time.
        {"target one", {1, 1, 1}, false, false, 0.0f, -1.0f, -1.0f, 1.0f},
        // Straight to the target, kept there.
        {"to target", {1.25f, 1.25f, 1.25f}, false, true, 0.0f, -1.0f, -1.0f, 1.25f},
        // From the offset scale instead of nothing.
        {"offset", {1.25f, 1.25f, 1.25f}, true, false, 0.6f, 1.25f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has run this once already; running it for each case gives a new popup
        // and counters back at 0.
        SetUp();
        popup->to = c.to;
        popup->popUpOffset = c.offset;
        popup->scaleToTarget = c.straight;
        popup->Show();
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_NEAR(Scale(), c.start, 1e-4f);
        Run(0.1f);
        if (c.atQuarter >= 0) {
            EXPECT_NEAR(Scale(), c.atQuarter, 0.02f);
        } else {
            // A single step is still growing after 0.1 s: below 0.95 for a target of 1, below 1.2
            // for 1.25.
            EXPECT_LT(Scale(), c.end - 0.05f);  // still on its way
        }
        Run(0.2f);
        if (c.atThreeQuarter >= 0) {
            EXPECT_NEAR(Scale(), c.atThreeQuarter, 0.02f);
        }
        // At 0.3 s the two-step cases are done (0.1 s up, 0.2 s back), while a single step needs
        // the full 0.4 s and has not reported yet.
        EXPECT_EQ(shown, c.atThreeQuarter >= 0 ? 1 : 0);
        Run(0.15f);
        EXPECT_NEAR(Scale(), c.end, 1e-3f);
        EXPECT_EQ(shown, 1);
        TearDown();
    }
}

TEST_F(DotweenPopUpTest, ShowOnAShownPanelDoesNothing) {
    popup->Show();
    Run(0.1f);
    float mid = Scale();
    popup->Show();
    // No frame has run since mid was read, so a restarted animation would show here as a jump back
    // to the starting scale.
    EXPECT_FLOAT_EQ(Scale(), mid);
    Run(0.5f);
    EXPECT_EQ(shown, 1);
}

TEST_F(DotweenPopUpTest, HideShrinksThenSwitchesOffAndAShowStopsIt) {
    popup->Show();
    Run(0.5f);
    popup->Hide();
    // Losing focus is reported by Hide itself, not at the end of the shrinking.
    EXPECT_EQ(lost, 1);
    Run(0.15f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_LT(Scale(), 0.9f);
    // A show while hiding: the hide is stopped by its id and never completes.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    // Show ignores a panel that is already shown, so the panel is put in the off state first.
    popup->SetActiveObject(false);
    popup->Show();
    // A hide takes at most 0.35 s, so one left running would have ended by now and counted in
    // hidden.
    Run(0.6f);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(popup->IsShow());
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
    popup->Hide();
    Run(0.35f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(popup->TweenId(), "TweenEffectID_" + std::to_string(popup->GetInstanceID()));
}

TEST_F(DotweenPopUpTest, HideOfAHiddenPanelLeavesItAlone) {
    popup->Hide();
    Run(0.5f);
    // The focus event fires even with nothing to hide; only the completion is left out.
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DotweenPopUpTest, FadeRunsTheGroupAlpha) {
    popup->animationType = AnimationType::Fade;
    popup->canvasGroup = panel->AddComponent<Engine::UI::CanvasGroup>();
    popup->Show();
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 0.0f);
    // Halfway through the 0.4 s the bounds are loose, so the test does not depend on the exact
    // curve.
    Run(0.2f);
    EXPECT_GT(popup->canvasGroup->alpha, 0.2f);
    EXPECT_LT(popup->canvasGroup->alpha, 1.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1.0f);
    EXPECT_EQ(shown, 1);
    popup->Hide();
    Run(0.35f);
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(hidden, 1);
}
}  // namespace
