// The developer overlay's scroll views under a finger, through the real overlay host
// (Dear ImGui, no display needed): a tap runs the button under it, a drag scrolls
// the list and runs nothing, even when the whole drag arrives within one frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/immediate_gui.h"
#include "engine/render_backend.h"
#ifdef WOBBLE_HAS_SDL
#include "engine/sdl/sdl_backend.h"
#endif

namespace {

using Engine::RawInputEvent;
using Engine::RawInputType;

constexpr float kRowHeight = 60.0f;
constexpr int kRows = 30;
constexpr float kListTop = 100.0f, kListHeight = 600.0f;  // scrolls 0 ... 1200

class OverlayTouchScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef WOBBLE_HAS_SDL
        m_HadHost = Engine::ImmediateGuiDrawers::host() != nullptr;
        Engine::Sdl::InstallGuiHost();
#endif
        if (!Engine::ImmediateGuiDrawers::host()) GTEST_SKIP() << "no overlay host in this build";
        // A list of buttons, one per row, as the developer panel draws its entries.
        m_Drawer = Engine::ImmediateGuiDrawers::Add([this](Engine::ImmediateGui& gui) {
            gui.BeginScrollView({0, kListTop, 540, kListHeight}, "rows", kRows * kRowHeight, scroll,
                                20.0f);
            for (int i = 0; i < kRows; ++i)
                if (gui.Button({100, i * kRowHeight, 300, kRowHeight - 10}, "row",
                               "row" + std::to_string(i)))
                    clicked.push_back(i);
            gui.EndScrollView();
        });
        Frames(2);
    }
    void TearDown() override {
        if (m_Drawer) Engine::ImmediateGuiDrawers::Remove(m_Drawer);
        if (!m_HadHost) Engine::ImmediateGuiDrawers::InstallHost(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::ImmediateGuiDrawers::Internal::Draw(m_Backend, {540, 1170}, {0, 0},
                                                        1.0f / 60.0f);
    }
    void Feed(RawInputType type, float x, float y) {
        RawInputEvent e;
        e.type = type;
        e.position = {x, y};
        Engine::ImmediateGuiDrawers::host()->Feed(e);
    }
    // Screen height of the middle of row `i` with the list at `scroll`.
    float RowY(int i) const {
        return kListTop + i * kRowHeight + 25.0f - scroll;
    }

    // Presses at `fromY`, moves to `toY` in `steps` frames (all in one frame when
    // `together`), holds a moment and lets go.
    void Drag(float x, float fromY, float toY, int steps, bool together = false) {
        Feed(RawInputType::PointerMove, x, fromY);
        Feed(RawInputType::PointerDown, x, fromY);
        if (!together) Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Feed(RawInputType::PointerMove, x, fromY + (toY - fromY) * i / steps);
            if (!together) Frames(1);
        }
        if (!together) Frames(5);  // the finger stops before it lets go: no glide
        Feed(RawInputType::PointerUp, x, toY);
        Frames(6);
    }

    float scroll = 0.0f;
    std::vector<int> clicked;

private:
    Engine::NullRenderBackend m_Backend;
    int m_Drawer = 0;
    bool m_HadHost = true;
};

TEST_F(OverlayTouchScrollTest, ATapRunsTheRowUnderIt) {
    Drag(250, RowY(2), RowY(2), 0);
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_FLOAT_EQ(scroll, 0.0f);
}

TEST_F(OverlayTouchScrollTest, ADragScrollsTheListAndRunsNothing) {
    const float from = RowY(8);
    Drag(250, from, from - 300.0f, 10);
    EXPECT_TRUE(clicked.empty()) << "the row the drag started on did not run";
    // The list follows the finger from where it left the slop.
    EXPECT_GT(scroll, 270.0f);
    EXPECT_LE(scroll, 300.0f);

    // A tap afterwards runs the row now under the finger.
    const float rowAt = RowY(12);
    Drag(250, rowAt, rowAt, 0);
    EXPECT_EQ(clicked, std::vector<int>{12});
}

TEST_F(OverlayTouchScrollTest, AQuickDragInOneFrameRunsNothing) {
    // Press, moves and release can all arrive between two frames: the press still
    // counts where it began, and the rest makes it a drag.
    Drag(250, RowY(9), RowY(9) - 250.0f, 4, /*together=*/true);
    EXPECT_TRUE(clicked.empty());
    EXPECT_GT(scroll, 200.0f);
}

TEST_F(OverlayTouchScrollTest, TheListStopsAtItsEnds) {
    Drag(250, 650, 120, 8);
    Drag(250, 650, 120, 8);
    Drag(250, 650, 120, 8);
    EXPECT_FLOAT_EQ(scroll, kRows * kRowHeight - kListHeight);
    Drag(250, 150, 690, 8);
    Drag(250, 150, 690, 8);
    Drag(250, 150, 690, 8);
    EXPECT_FLOAT_EQ(scroll, 0.0f);
    EXPECT_TRUE(clicked.empty());
}

}  // namespace
