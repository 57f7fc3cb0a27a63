// The screen framework on a small tree of its own screens: hide lists, show order
// and focus, the popup queue, and the popups' animation ids and timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/pool.h"
#include "screens/base_popup.h"
#include "screens/effect_ui.h"
#include "screens/ui_group.h"

using namespace Tavo;
using Engine::GameObject;

namespace {
// The tests fetch screens from Pool by type, so each one needs a type of its own even though the
// structs add nothing to their base.
struct ScreenA : ScreenUI {};
struct ScreenB : ScreenUI {};
struct ScreenC : ScreenUI {};
struct PopupA : BasePopup {};
struct PopupB : BasePopup {};

class UIGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        // The step of 1/60 s is what Seconds() relies on when it turns a time into a number of
        // frames.
        Engine::Runtime::Configure({true, 1.0 / 60.0});
        GameObject* root = GameObject::Create("UI");
        root->AddComponent<Engine::UI::Canvas>();
        group = root->AddComponent<UIGroup>();
        a = Make<ScreenA>(root, "A");
        b = Make<ScreenB>(root, "B");
        c = Make<ScreenC>(root, "C");
        pa = MakePopup<PopupA>(root, "PA");
        pb = MakePopup<PopupB>(root, "PB");
        // Comes after all five screens are in the tree: the tests then find them in Pool and in
        // ListScreen().
        group->LocateGroup();
    }
    void TearDown() override { Engine::Runtime::Reset(); }

    template <class T>
    T* Make(GameObject* root, const char* name) {
        GameObject* o = GameObject::Create(name, root->transform());
        o->AddComponent<Engine::UI::RectTransform>()->SetStretch();
        // Switched off before T is added, so the screen starts out hidden and a test has to show
        // it.
        o->SetActive(false);
        return o->AddComponent<T>();
    }
    template <class T>
    T* MakePopup(GameObject* root, const char* name) {
        T* p = Make<T>(root, name);
        GameObject* panel = GameObject::Create("Panel", p->transform());
        panel->AddComponent<Engine::UI::RectTransform>()->SetAnchored({0.5f, 0.5f}, {}, {300, 300});
        // The panel is assigned by hand because this tree is built in code. It is the object whose
        // scale the popup animates, which the tests below read.
        p->mainPanel = panel;
        return p;
    }
    // Truncates to whole frames and adds one, so the asked time has fully passed: 0.5 s gives 30 +
    // 1 = 31 frames.
    void Seconds(float s) { Engine::Runtime::RunFrames(static_cast<int>(s * 60.0f) + 1); }

    UIGroup* group = nullptr;
    ScreenA* a = nullptr;
    ScreenB* b = nullptr;
    ScreenC* c = nullptr;
    PopupA* pa = nullptr;
    PopupB* pb = nullptr;
};

TEST_F(UIGroupTest, ScreensRegisterUnderTheirOwnType) {
    EXPECT_EQ(Pool::Get<ScreenA>(), a);
    EXPECT_EQ(Pool::Get<PopupB>(), pb);
    // Three plain screens and two popups: a popup is listed as a screen too.
    EXPECT_EQ(group->ListScreen().size(), 5u);
}

TEST_F(UIGroupTest, HideListsOrderAndFocus) {
    // The list sits on the screen that is being shown and names those it puts away. Showing a and
    // c first leaves it without effect.
    b->listHideNoEffect = {a};
    group->ShowScreen(a);
    group->ShowScreen(c);
    EXPECT_EQ(a->ShowOrder, 1);
    EXPECT_EQ(c->ShowOrder, 2);
    EXPECT_FALSE(a->IsFocus);
    EXPECT_TRUE(c->IsFocus);
    EXPECT_TRUE(group->IsPauseGame());

    // B hides A instantly; C stays.
    group->ShowScreen(b);
    EXPECT_FALSE(a->IsShow);
    EXPECT_EQ(a->ShowOrder, 0);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // b gets 2, not 3: with a gone and its order back at 0, only c and b are showing.
    EXPECT_EQ(b->ShowOrder, 2);
    EXPECT_EQ(group->CountScreenShowing(), 2);

    // Hiding the front screen gives focus back to the highest shown order.
    group->HideScreen(b, true);
    EXPECT_TRUE(c->IsFocus);

    // A screen that hides all others leaves only itself.
    a->isHideAllOtherScreen = true;
    group->ShowScreen(a);
    EXPECT_EQ(group->CountScreenShowing(), 1);
    EXPECT_TRUE(a->IsShow);
}

TEST_F(UIGroupTest, HideWithEffectRunsTheTransitionBeforeSwitchingOff) {
    auto* fade = c->gameObject()->AddComponent<EffectUI>();
    // The effect is bound to the hide action, and c is named in the list of screens that leave
    // with an effect. Both are set before a is shown.
    fade->action = ActionType::HIDE;
    fade->effect = EffectUI::EffectType::GROUP_CANVAS_FADE;
    a->listHideHaveEffect = {c};
    group->ShowScreen(c);
    int hideDone = 0;
    c->onHideDone.Add([&] { ++hideDone; });
    group->ShowScreen(a);
    // The state changes at once while the object stays active for the fade, so IsShow and
    // activeSelf() disagree until the transition ends.
    EXPECT_FALSE(c->IsShow);
    EXPECT_TRUE(c->gameObject()->activeSelf());  // still fading
    EXPECT_TRUE(Engine::DOTween::IsTweening("EffectUI_HIDE" +
                                            std::to_string(c->gameObject()->GetInstanceID())));
    Seconds(0.35f);
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_EQ(hideDone, 1);
}

TEST_F(UIGroupTest, QueuedPopupsShowOneAfterAnother) {
    group->EnqueuePopup(pa);
    group->EnqueuePopup(pb);
    // Nothing was waiting, so the first popup opens inside EnqueuePopup itself; the second has to
    // wait for its turn.
    EXPECT_TRUE(pa->IsShow);
    EXPECT_FALSE(pb->IsShow);
    Seconds(0.5f);
    pa->Hide();
    Seconds(0.1f);
    EXPECT_FALSE(pb->IsShow);  // the first is still shrinking
    // By now 7 + 19 = 26 frames, about 0.43 s, have run since Hide(), enough for the first popup
    // to finish and the next to open.
    Seconds(0.3f);
    EXPECT_TRUE(pb->IsShow);
}

TEST_F(UIGroupTest, ClearedQueueKeepsTheShownPopupAndDropsTheRest) {
    group->EnqueuePopup(pa);
    group->EnqueuePopup(pb);
    // Only pb is still waiting here; pa is already on screen and is closed by the test itself.
    group->ClearQueuePopup();
    pa->Hide();
    Seconds(0.5f);
    EXPECT_FALSE(pb->IsShow);
    group->EnqueuePopup(pb);  // the queue was released by the closed popup
    EXPECT_TRUE(pb->IsShow);
}

TEST_F(UIGroupTest, PopupAnimationIdStopsARunningHideOnShow) {
    pa->Show();
    // The instance id makes the tween id differ between popups, so stopping one popup's animation
    // leaves another's alone.
    EXPECT_EQ(pa->m_TweenID, "Anim" + std::to_string(pa->gameObject()->GetInstanceID()));
    Seconds(0.5f);
    int hideDone = 0;
    pa->onHideDone.Add([&] { ++hideDone; });
    pa->Hide();
    Seconds(0.1f);
    pa->Show();  // during the hide: the hide is stopped and never completes
    // 37 frames are more than a whole hide takes, so a hide that was still running would have
    // raised onHideDone by now.
    Seconds(0.6f);
    EXPECT_EQ(hideDone, 0);
    EXPECT_TRUE(pa->IsShow);
    EXPECT_TRUE(pa->mainPanel->activeInHierarchy());
    EXPECT_NEAR(pa->mainPanel->transform()->localScale().x, 1.0f, 1e-4);
}

TEST_F(UIGroupTest, PopupOvershootsUnlessItsTargetIsOne) {
    pa->Show();
    Seconds(0.2f);
    EXPECT_GT(pa->mainPanel->transform()->localScale().x, 1.2f);  // first half: up to 1.25
    // With a target of exactly one the popup grows straight to its size, without the swing past
    // it.
    pb->to = Engine::Vector3::one();
    pb->Show();
    Seconds(0.2f);
    // 13 frames are about 0.22 s, roughly halfway through, so the scale is still short of its
    // target.
    EXPECT_LT(pb->mainPanel->transform()->localScale().x, 1.0f);  // one step of 0.4 s
}

TEST_F(UIGroupTest, PopupWithoutAnimationFinishesItsHideBeforeRaisingHide) {
    pa->isHaveAnim = false;
    pa->Show();
    std::vector<std::string> order;
    pa->onHideDone.Add([&] { order.push_back("hideDone"); });
    pa->onHide.Add([&] { order.push_back("hide"); });
    pa->Hide();
    // No frame runs after Hide(), so both events must come from within the call, and a listener of
    // onHide finds the hide already finished.
    EXPECT_EQ(order, (std::vector<std::string>{"hideDone", "hide"}));
}
}  // namespace

#include "engine/ui/text.h"
#include "screens/toast.h"
#include "screens/ui_text_count_animation.h"

namespace {
TEST_F(UIGroupTest, ToastShowsOnceAndGoesByItself) {
    ToastGroup* toasts = ToastGroup::Build(group->transform());
    toasts->LocateGroup();
    ToastNotify* toast = toasts->Notify();
    ASSERT_NE(toast, nullptr);
    toast->ShowAdsNotReady();
    EXPECT_TRUE(toast->IsShowing());
    EXPECT_EQ(toast->text->text(), "The ads is not ready");
    Seconds(0.6f);
    // Read while the toast is still growing: a larger value 0.1 s later shows that the second
    // Show() did not start the animation over.
    float scale = toast->transform()->localScale().x;
    toast->SetContent("again")->Show();  // already showing: the animation goes on
    Seconds(0.1f);
    EXPECT_GT(toast->transform()->localScale().x, scale);
    Seconds(0.6f);
    // The test never hides the toast; after 37 + 7 + 37 = 81 frames, 1.35 s, it has gone on its
    // own.
    EXPECT_FALSE(toast->IsShowing());
    EXPECT_FALSE(toast->gameObject()->activeSelf());
}

TEST_F(UIGroupTest, CountUpShowsOnlyValuesOnTheWayAndEndsOnTheTarget) {
    GameObject* o = GameObject::Create("Count", group->transform());
    auto* count = o->AddComponent<UITextCountAnimation>();
    count->text = o->AddComponent<Engine::UI::Text>();
    // Sets the starting number without counting. The completion listener is added afterwards, so
    // it sees only the count from 10 to 13.
    count->SetTargetValue(10, true, 0.5f);
    std::vector<std::string> seen;
    int completions = 0;
    count->OnTweenComplete.Add([&] { ++completions; });
    count->SetTargetValue(13, false, 0.5f);
    // 40 frames are about 0.67 s, past the end of the 0.5 s count.
    for (int i = 0; i < 40; ++i) {
        Engine::Runtime::RunFrames(1);
        // Records a text only when it changes, so a number that stands for several frames appears
        // once.
        if (seen.empty() || seen.back() != count->text->text()) seen.push_back(count->text->text());
    }
    EXPECT_EQ(seen.front(), "10");
    EXPECT_EQ(seen.back(), "13");
    for (const std::string& s : seen)
        EXPECT_TRUE(s == "10" || s == "11" || s == "12" || s == "13") << s;
    EXPECT_EQ(completions, 1);

    // Same number and format, different prefixes: each keeps its own.
    GameObject* p = GameObject::Create("Prefixed", group->transform());
    auto* coins = p->AddComponent<UITextCountAnimation>();
    coins->text = p->AddComponent<Engine::UI::Text>();
    coins->textFormat = TextFormat::Prefix;
    coins->prefix = "x";
    coins->SetText(13);
    count->textFormat = TextFormat::Prefix;
    count->prefix = "+";
    // Formatted texts are cached, so a lookup by number and format alone would give "x13" here as
    // well.
    count->SetText(13);
    EXPECT_EQ(coins->text->text(), "x13");
    EXPECT_EQ(count->text->text(), "+13");
}

// A balance only grows: counting through thousands of totals keeps the cache of
// formatted texts bounded, and texts stay right after it starts afresh.
TEST_F(UIGroupTest, CountTextsCachedStayBoundedThroughEverGrowingTotals) {
    GameObject* o = GameObject::Create("Gold", group->transform());
    auto* gold = o->AddComponent<UITextCountAnimation>();
    gold->text = o->AddComponent<Engine::UI::Text>();
    gold->textFormat = TextFormat::PrefixAndSuffix;
    gold->prefix = "$";
    gold->suffix = "!";
    const auto bound = static_cast<int>(UITextCountAnimation::kMaxCachedTexts);
    // Runs through five times as many different totals as the cache may hold, checking the bound
    // after each one.
    for (int total = 1000; total < 1000 + 5 * bound; ++total) {
        gold->SetText(total);
        ASSERT_LE(UITextCountAnimation::CachedTextCount(), bound) << total;
    }
    EXPECT_EQ(gold->text->text(), "$" + std::to_string(1000 + 5 * bound - 1) + "!");
    gold->SetText(1000);  // long since dropped from the cache
    EXPECT_EQ(gold->text->text(), "$1000!");
}
// The main screens are looked up on every level; a scene without one says so once and
// the callers get nothing to show rather than a crash.
TEST_F(UIGroupTest, AMissingMainScreenIsSaidOnceAndGivesNothing) {
    std::vector<std::string> lines;
    // The listener writes into the local list by reference, so it has to be removed before the
    // test returns.
    const int listener = Engine::Debug::AddListener(
        [&lines](Engine::LogType, const std::string& message) { lines.push_back(message); });
    EXPECT_EQ(group->GetScreenLevelLose(), nullptr);
    EXPECT_EQ(group->GetScreenLevelLose(), nullptr);
    EXPECT_EQ(group->GetScreenLevelWin(), nullptr);
    Engine::Debug::RemoveListener(listener);
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "Screen missing from the scene: ScreenLevelLose"),
        1);
    // The win screen gets a message of its own although the lose screen was reported first: the
    // limit of one is per screen.
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "Screen missing from the scene: ScreenLevelWin"), 1);
}

}  // namespace
