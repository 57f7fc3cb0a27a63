// TouchScroll: the tap-or-drag decision of a press on a scrolling list, the drag
// following the finger inside the content's range, and the glide after a flick.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/touch_scroll.h"

using Engine::TouchScroll;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A list 1000 pixels tall in a view of 400: scrolls 0 … 600.
TouchScroll List(float content = 1000.0f, float view = 400.0f) {
    TouchScroll t;
    t.slop = 10.0f;
    t.SetExtent(content, view);
    return t;
}

// Presses at `from`, moves through `path` one frame apiece, releases; the scroll after.
float Gesture(TouchScroll& t, float scroll, float from, const std::vector<float>& path,
              bool onList = true) {
    t.Press(from, onList, scroll);
    for (float y : path)
        scroll = t.Move(y, kFrame, scroll);
    t.Release();
    return scroll;
}

TEST(TouchScrollTest, APressIsATapUntilItMovesPastTheSlop) {
    struct Case {
        const char* what;
        std::vector<float> path;
        bool onList;
        bool swallows;
        float scroll;
    };
    const Case cases[] = {
        {"still", {}, true, false, 100.0f},
        {"jitter within the slop", {505.0f, 492.0f, 510.0f}, true, false, 100.0f},
        {"up past the slop scrolls down the list", {480.0f, 450.0f}, true, true, 140.0f},
        {"down past the slop scrolls up the list", {520.0f, 560.0f}, true, true, 50.0f},
        // The drag counts from where it left the slop, so the list moves without a jump.
        {"out and back to the start is still a drag", {460.0f, 500.0f}, true, true, 90.0f},
        {"a press off the list (its bar) never drags", {300.0f}, false, false, 100.0f},
    };
    for (const Case& c : cases) {
        TouchScroll t = List();
        const float scroll = Gesture(t, 100.0f, 500.0f, c.path, c.onList);
        EXPECT_EQ(t.swallowsTap(), c.swallows) << c.what;
        EXPECT_FLOAT_EQ(scroll, c.scroll) << c.what;
        EXPECT_FALSE(t.dragging()) << c.what;
    }
}

TEST(TouchScrollTest, TheNextPressIsJudgedAfresh) {
    TouchScroll t = List();
    float scroll = Gesture(t, 0.0f, 500.0f, {400.0f, 400.0f, 400.0f, 400.0f, 400.0f});
    ASSERT_TRUE(t.swallowsTap());
    // A finger that stopped before letting go leaves no glide, and a plain tap
    // afterwards runs its button.
    EXPECT_FLOAT_EQ(t.Advance(kFrame, scroll), scroll);
    Gesture(t, scroll, 300.0f, {});
    EXPECT_FALSE(t.swallowsTap());
}

TEST(TouchScrollTest, TheScrollStaysInsideTheContent) {
    TouchScroll t = List();
    // Far past the bottom end: held at 600.
    EXPECT_FLOAT_EQ(Gesture(t, 500.0f, 900.0f, {700.0f, 100.0f, -400.0f}), 600.0f);
    // Far past the top.
    EXPECT_FLOAT_EQ(Gesture(t, 100.0f, 100.0f, {300.0f, 900.0f}), 0.0f);

    // Held against the end, turning back moves the list at once, not after the
    // distance dragged beyond it.
    t.Press(900.0f, true, 500.0f);
    float scroll = 500.0f;
    for (float y : {800.0f, 500.0f, 200.0f})
        scroll = t.Move(y, kFrame, scroll);
    ASSERT_FLOAT_EQ(scroll, 600.0f);
    EXPECT_FLOAT_EQ(t.Move(250.0f, kFrame, scroll), 550.0f);
    t.Release();

    // Content shorter than its view does not move at all.
    TouchScroll small = List(300.0f, 400.0f);
    EXPECT_FLOAT_EQ(Gesture(small, 0.0f, 500.0f, {300.0f, 100.0f}), 0.0f);
    EXPECT_TRUE(small.swallowsTap());
}

TEST(TouchScrollTest, ClampKeepsEveryValueInRange) {
    struct Case {
        float scroll, content, view, expected;
    };
    const Case cases[] = {
        {250.0f, 1000.0f, 400.0f, 250.0f},
        {-5.0f, 1000.0f, 400.0f, 0.0f},
        {900.0f, 1000.0f, 400.0f, 600.0f},
        {50.0f, 300.0f, 400.0f, 0.0f},  // the list shrank under the scroll (a search)
        {std::numeric_limits<float>::quiet_NaN(), 1000.0f, 400.0f, 0.0f},
        {std::numeric_limits<float>::infinity(), 1000.0f, 400.0f, 600.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TouchScroll::Clamp(c.scroll, c.content, c.view), c.expected)
            << c.scroll << " in " << c.content << " over " << c.view;
}

TEST(TouchScrollTest, AFlickGlidesOnSlowsDownAndStops) {
    TouchScroll t = List(100000.0f, 400.0f);
    float scroll = Gesture(t, 1000.0f, 800.0f, {780.0f, 740.0f, 700.0f, 660.0f});
    ASSERT_TRUE(t.flinging());
    float speed = std::abs(t.velocity());
    float previous = scroll;
    int frames = 0;
    while (frames < 60 * 30) {
        scroll = t.Advance(kFrame, scroll);
        if (!t.flinging()) break;
        EXPECT_GT(scroll, previous) << "keeps the flick's direction";
        EXPECT_LE(std::abs(t.velocity()), speed) << "never speeds up";
        speed = std::abs(t.velocity());
        previous = scroll;
        ++frames;
    }
    EXPECT_FALSE(t.flinging()) << "comes to rest";
    EXPECT_GT(frames, 10);
    EXPECT_FLOAT_EQ(t.Advance(kFrame, scroll), scroll);
}

TEST(TouchScrollTest, AFlickStopsAtTheEnd) {
    TouchScroll t = List();
    float scroll = Gesture(t, 500.0f, 800.0f, {780.0f, 700.0f, 620.0f});
    ASSERT_TRUE(t.flinging());
    for (int i = 0; i < 120; ++i) {
        scroll = t.Advance(kFrame, scroll);
        ASSERT_LE(scroll, 600.0f);
    }
    EXPECT_FLOAT_EQ(scroll, 600.0f);
    EXPECT_FALSE(t.flinging());
}

TEST(TouchScrollTest, APressOnAGlidingListOnlyStopsIt) {
    TouchScroll t = List(100000.0f, 400.0f);
    float scroll = Gesture(t, 1000.0f, 800.0f, {780.0f, 700.0f, 620.0f});
    scroll = t.Advance(kFrame, scroll);
    ASSERT_TRUE(t.flinging());

    // The catching tap runs nothing and the list stands still under it.
    t.Press(400.0f, true, scroll);
    EXPECT_FLOAT_EQ(t.Move(400.0f, kFrame, scroll), scroll);
    t.Release();
    EXPECT_TRUE(t.swallowsTap());
    EXPECT_FALSE(t.flinging());
    EXPECT_FLOAT_EQ(t.Advance(kFrame, scroll), scroll);

    // A press beside the list (another view, the bar) lets it glide on.
    scroll = Gesture(t, scroll, 800.0f, {780.0f, 700.0f, 620.0f});
    t.Press(400.0f, false, scroll);
    EXPECT_GT(t.Move(400.0f, kFrame, scroll), scroll);
    EXPECT_FALSE(t.swallowsTap());
}

}  // namespace
