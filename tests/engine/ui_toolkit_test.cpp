// The UI toolkit: rect layout in canvas space, and input routing (the top-most
// interactive element takes a press; the board only gets presses no element took).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// Each test starts on a 540 x 1170 screen with one canvas, whose units are then screen pixels
// measured from the centre, with y pointing up. Taking (270, 585) away from a screen point gives
// the canvas point, so a tap at (270, 585) lands on canvas (0, 0). Tests build elements under
// canvasObject, feed pointer events through Input, and run frames before they read their counters.
class UIToolkitTest : public ::testing::Test {
protected:
    // Reset comes first to drop what an earlier test left. The screen gets its size before the
    // canvas is made, because the expected rects and tap points all rest on 540 x 1170.
    void SetUp() override {
        Runtime::Reset();
        Rendering::Install();
        Screen::Internal::SetSize(540, 1170);
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override { Runtime::Reset(); }

    // The button is anchored to its parent's centre, so pos is an offset from there. The listener
    // keeps the bare clicks pointer, so the caller's counter must live for as long as the button
    // can still be pressed.
    Button* MakeButton(Transform* parent, Vector2 pos, Vector2 size, int* clicks) {
        GameObject* o = GameObject::Create("Button", parent);
        o->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, pos, size);
        auto* img = o->AddComponent<UI::Image>();
        auto* b = o->AddComponent<Button>();
        b->targetGraphic = img;
        b->AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Both phases are handed over before a frame runs, so press and release may fall into the same
    // frame and must still count as one click. Callers can check their counters as soon as this
    // returns.
    void Tap(Vector2 screen) {
        Input::SimulatePointer(PointerPhase::Down, screen);
        Input::SimulatePointer(PointerPhase::Up, screen);
        Runtime::RunFrames(2);
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UIToolkitTest, AnchorsPivotAndScalePlaceRectsInCanvasSpace) {
    EXPECT_FLOAT_EQ(canvas->canvasSize().x, 540.0f);
    EXPECT_FLOAT_EQ(canvas->canvasSize().y, 1170.0f);
    GameObject* top = GameObject::Create("Top", canvasObject->transform());
    auto* rt = top->AddComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    // The anchors span the full 540 units, so a sizeDelta of -40 leaves a width of 500, from -250
    // to 250. Both anchors sit at the top edge, so there the 100 is the plain height, and the
    // pivot at y = 1 hangs it down from 585 to 485.
    rt->sizeDelta = {-40, 100};
    Rect r = rt->CanvasRect();
    EXPECT_FLOAT_EQ(r.min.x, -250.0f);
    EXPECT_FLOAT_EQ(r.max.x, 250.0f);
    EXPECT_FLOAT_EQ(r.max.y, 585.0f);
    EXPECT_FLOAT_EQ(r.min.y, 485.0f);
    // A child scaled by its parent's transform scales around the parent's pivot.
    top->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // The pivot is the middle of the top edge, so the top stays at 585 while the height halves to
    // 50 and the width to 250.
    r = rt->CanvasRect();
    EXPECT_FLOAT_EQ(r.max.y, 585.0f);
    EXPECT_FLOAT_EQ(r.min.y, 535.0f);
    EXPECT_FLOAT_EQ(r.size().x, 250.0f);
}

TEST_F(UIToolkitTest, SafeAreaKeepsPanelInsideTheDeviceSafeArea) {
    // The safe area is given as x, y, width and height in screen pixels: y runs from 60 to 1110,
    // which is -525 to 525 once the centre at 585 is taken away.
    Screen::Internal::SetSafeArea({0, 60, 540, 1050});
    GameObject* safe = GameObject::Create("Safe", canvasObject->transform());
    safe->AddComponent<RectTransform>();
    safe->AddComponent<SafeArea>()->Apply();
    Rect r = RectTransform::CanvasRectOf(safe);
    EXPECT_NEAR(r.min.y, -525.0f, 1e-3);
    EXPECT_NEAR(r.max.y, 525.0f, 1e-3);
}

TEST_F(UIToolkitTest, TapOnAButtonNeverReachesTheBoard) {
    int boardPresses = 0;
    // The board has no parent, so it lies outside the canvas and gets a press only when no UI
    // element has taken it.
    auto* board = GameObject::Create("Board")->AddComponent<PointerEventTrigger>();
    board->AddListener(EventTriggerType::PointerDown, [&](const PointerEvent&) { ++boardPresses; });
    int clicks = 0;
    // On screen this button covers x 170 to 370 and y 535 to 635, so the first tap below hits it
    // and the one at y = 100 misses it.
    MakeButton(canvasObject->transform(), {0, 0}, {200, 100}, &clicks);
    Runtime::RunFrames(1);

    Tap({270, 585});  // centre of the screen: the button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(boardPresses, 0);

    Tap({270, 100});  // nothing of the UI there
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(boardPresses, 1);
}

TEST_F(UIToolkitTest, TopMostElementTakesThePressAndOverlayBlocksEverything) {
    int below = 0, above = 0, boardPresses = 0;
    auto* board = GameObject::Create("Board")->AddComponent<PointerEventTrigger>();
    board->AddListener(EventTriggerType::PointerDown, [&](const PointerEvent&) { ++boardPresses; });
    MakeButton(canvasObject->transform(), {0, 0}, {200, 100}, &below);
    // Shifted by 50, this button covers screen x 220 to 420 and the first one 170 to 370, so a tap
    // at x = 300 is inside both. The later sibling lies on top and has to win.
    Button* top = MakeButton(canvasObject->transform(), {50, 0}, {200, 100}, &above);
    Runtime::RunFrames(1);
    Tap({300, 585});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    // Disabled: the press stops at it (it covers the point) but nothing clicks.
    top->SetInteractable(false);
    Tap({300, 585});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(boardPresses, 0);

    // A full-screen blocker on top takes every press.
    GameObject* blocker = GameObject::Create("Lock", canvasObject->transform());
    blocker->AddComponent<RectTransform>()->SetStretch();
    // A fully transparent image still takes presses: what counts is the rect it covers, not
    // whether it can be seen.
    blocker->AddComponent<UI::Image>()->color = Color::clear();
    // The button is enabled again first, so that the unchanged count after the next taps is the
    // blocker's doing and not the button's.
    top->SetInteractable(true);
    Tap({300, 585});
    // This point lies outside both buttons, so without the blocker the press would reach the
    // board.
    Tap({270, 100});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(boardPresses, 0);
    blocker->SetActive(false);
    Tap({300, 585});
    EXPECT_EQ(above, 2);
}

// A button drawn with a lighter top band greys as a whole when it cannot be
// pressed, and gets its colours back when it can again.
TEST_F(UIToolkitTest, DisabledButtonGreysItsTopBandToo) {
    int clicks = 0;
    Button* b = MakeButton(canvasObject->transform(), {0, 0}, {200, 100}, &clicks);
    auto* img = dynamic_cast<UI::Image*>(b->targetGraphic);
    // targetGraphic is held as a more general type, so the cast can give null; the ASSERT ends the
    // test before img is used.
    ASSERT_NE(img, nullptr);
    const Color green{0.2f, 0.75f, 0.35f, 1.0f}, lightGreen{0.5f, 0.95f, 0.6f, 1.0f};
    img->color = green;
    img->topColor = lightGreen;
    // No frame runs between this call and the checks, so both colours must change within the call
    // itself.
    b->SetInteractable(false);
    // The untouched colours fail this test clearly: red and green differ by 0.55 in green and by
    // 0.45 in lightGreen, against a limit of 0.02.
    const auto isGrey = [](Color c) {
        return std::abs(c.r - c.g) < 0.02f && std::abs(c.g - c.b) < 0.05f;
    };
    EXPECT_TRUE(isGrey(img->color));
    EXPECT_TRUE(isGrey(img->topColor)) << "no green gloss on a greyed button";
    b->SetInteractable(true);
    // The comparison is exact, so the old colour has to be remembered; one worked back from the
    // grey could differ by rounding.
    EXPECT_EQ(img->color.g, green.g);
    EXPECT_EQ(img->topColor.g, lightGreen.g);
}

TEST_F(UIToolkitTest, PressThatLeavesTheButtonDoesNotClick) {
    int clicks = 0;
    MakeButton(canvasObject->transform(), {0, 0}, {200, 100}, &clicks);
    Runtime::RunFrames(1);
    Input::SimulatePointer(PointerPhase::Down, {270, 585});
    // The button ends at y = 635, so the pointer is well outside it when it is released at 900.
    Input::SimulatePointer(PointerPhase::Drag, {270, 900});
    Input::SimulatePointer(PointerPhase::Up, {270, 900});
    Runtime::RunFrames(2);
    EXPECT_EQ(clicks, 0);
}
}  // namespace

#include "engine/ui/scroll_rect.h"

namespace {
// A list of 100 rows of 80 units in a 400-unit viewport.
struct Rows : IListViewDelegate {
    int count = 100;
    int fills = 0;
    int GetCount() override { return count; }
    // With equal rows, row i starts 80 * i units down the list, and the whole content is 8000
    // units high.
    float GetCellSize(int) override { return 80.0f; }
    GameObject* CreateCell(Transform* parent) override {
        return GameObject::Create("Cell", parent);
    }
    void FillCell(GameObject*, int) override { ++fills; }
};

// Adds a centred 400 x 400 viewport to the canvas, covering screen x 70 to 470 and y 385 to 785,
// with a list of Rows inside. The list only points at rows; as a fixture member, rows outlives the
// Runtime::Reset in TearDown.
class ScrollTest : public UIToolkitTest {
protected:
    void SetUp() override {
        UIToolkitTest::SetUp();
        GameObject* view = GameObject::Create("View", canvasObject->transform());
        view->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, {0, 0}, {400, 400});
        // Like the blocker above, a transparent image gives presses something to land on, here
        // over the whole viewport.
        view->AddComponent<UI::Image>()->color = Color::clear();
        scroll = view->AddComponent<ScrollRect>();
        GameObject* content = GameObject::Create("Content", view->transform());
        scroll->content = content->AddComponent<RectTransform>();
        list = view->AddComponent<RecycledListView>();
        list->scrollRect = scroll;
        list->listDelegate = &rows;
        // Reload comes last, since it needs both the scroll rect and the delegate that supplies
        // the rows.
        list->Reload();
    }
    // Runs a frame after each event, so the movement is spread over time and the scroll rect can
    // work out a speed from it. From y 500 to 700 in 5 steps, the pointer visits 540, 580, 620,
    // 660 and 700.
    void Drag(Vector2 from, Vector2 to, int steps = 5) {
        Input::SimulatePointer(PointerPhase::Down, from);
        Runtime::RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::SimulatePointer(PointerPhase::Drag,
                                   Vector2::LerpUnclamped(from, to, float(i) / steps));
            Runtime::RunFrames(1);
        }
        Input::SimulatePointer(PointerPhase::Up, to);
        Runtime::RunFrames(1);
    }
    Rows rows;
    ScrollRect* scroll = nullptr;
    RecycledListView* list = nullptr;
};

TEST_F(ScrollTest, ListKeepsCellsOnlyForVisibleRows) {
    EXPECT_FLOAT_EQ(scroll->MaxPosition().y, 100 * 80.0f - 400.0f);
    // Five rows of 80 fill the 400-unit viewport exactly.
    EXPECT_EQ(list->visibleCellCount(), 5);
    list->ScrollTo(50);
    EXPECT_NE(list->CellFor(50), nullptr);
    EXPECT_EQ(list->CellFor(0), nullptr);
    // Thirteen jumps from row 0 to row 84, seven rows apart where only five fit. A new cell for
    // each row shown would soon pass the limit checked below.
    for (int i = 0; i < 90; i += 7)
        list->ScrollTo(i);
    EXPECT_LE(list->createdCellCount(), 7);  // cells are reused, not made per row
}

TEST_F(ScrollTest, FlickKeepsGoingAndSlowsDown) {
    // The finger moves up by 200, which pulls later rows into view and so raises the position.
    Drag({270, 500}, {270, 700});
    float afterDrag = scroll->position().y;
    EXPECT_GT(afterDrag, 0.0f);
    Runtime::RunFrames(10);
    float later = scroll->position().y;
    EXPECT_GT(later, afterDrag);  // inertia
    Runtime::RunFrames(600);
    EXPECT_NEAR(scroll->velocity.y, 0.0f, 1e-3);
}

TEST_F(ScrollTest, OverscrollSpringsBackToTheEnd) {
    Drag({270, 700}, {270, 500});  // pull down past the top
    EXPECT_LT(scroll->position().y, 0.0f);
    EXPECT_GT(scroll->position().y, -200.0f);  // rubber band: less than the finger moved
    Runtime::RunFrames(120);
    // The spring has to settle on the end itself: a float comparison with zero leaves practically
    // no room for a small remainder.
    EXPECT_FLOAT_EQ(scroll->position().y, 0.0f);
}

TEST_F(ScrollTest, DragStartingOnAButtonScrollsAndDoesNotClick) {
    int clicks = 0;
    GameObject* cell = list->CellFor(0);
    ASSERT_NE(cell, nullptr);
    auto* img = cell->AddComponent<UI::Image>();
    auto* b = cell->AddComponent<Button>();
    b->targetGraphic = img;
    b->AddListener([&] { ++clicks; });
    // Row 0 covers screen y 705 to 785, so the press at 760 lands on the button. The drag that
    // follows has to pass to the scroll rect and cancel the click.
    Drag({270, 760}, {270, 900});  // row 0 is at the viewport's top
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(scroll->position().y, 0.0f);
}
}  // namespace

namespace {
// Nine-slice: corners keep their size, the middle takes what is left, borders that
// do not fit shrink together.
TEST(NineSliceTest, CornersKeepTheirSizeAndTheMiddleStretches) {
    SlicedSprite art;
    art.size = {100, 100};
    // Borders of 20 on each side leave a middle part of 60 x 60, from 20 to 80 on both axes.
    art.left = art.bottom = art.right = art.top = 20;
    struct Case {
        Vector2 point;
        Rect rect;
        float k;
        Vector2 expected;
    };
    const Rect wide{{-150, -30}, {150, 30}};  // 300 x 60
    const Rect flat{{0, 0}, {200, 30}};       // too low for two 20s: 15 each
    // Points keep their distance to the nearest edge inside a border: x = 90 is 10 from the art's
    // right edge, so it maps to 150 - 10 = 140. With k = 2 the left border is 40 wide and ends at
    // -150 + 40 = -110. Each axis shrinks on its own: in flat, y = 10 becomes 10 * 15 / 20 = 7.5,
    // while x stays 10 because two borders of 20 fit into 200.
    const Case cases[] = {
        {{10, 10}, wide, 1.0f, {-140, -20}},  // inside the bottom-left corner
        {{90, 90}, wide, 1.0f, {140, 20}},    // top-right corner
        {{50, 50}, wide, 1.0f, {0, 0}},       // middle: centre
        {{20, 0}, wide, 2.0f, {-110, -30}},   // borders scale with the canvas
        {{10, 10}, flat, 1.0f, {10, 7.5f}},  {{100, 100}, flat, 1.0f, {200, 30}},
    };
    for (const Case& c : cases) {
        Vector2 p = art.Map(c.point, c.rect, c.k);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.point.x << "," << c.point.y;
    }
}
}  // namespace
