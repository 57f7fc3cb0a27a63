// A warm frame allocates nothing: the board showcase kept mid-cascade (merge
// tweens, splashes from the effect pool, containers refilled and resolved) and
// then at rest, drawn off-screen and not drawn at all. Warm means every
// container has merged once and the cascade has run a while, so pools, tween
// records and kept drawings have reached their working size.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/display.h"
#include "devtools/board_showcase.h"
#include "devtools/showcase_cascade.h"
#include "engine/render_backend.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "wobble-looks/allocation_count.h"

using namespace Engine;

namespace {
constexpr int kSettleFrames = 100;  // a splash lives 1.5 s
constexpr int kWarmUpFrames = 240;
constexpr int kCountedFrames = 300;

struct Case {
    const char* name;
    bool drawn;
};

class WarmFrameAllocationsTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        Runtime::Reset();
        RuntimeSettings settings;
        settings.headless = true;
        Runtime::Configure(settings);
        if (GetParam().drawn) {
            std::string error;
            std::unique_ptr<RenderBackend> backend =
                Tavo::App::CreateOffscreenDisplay(270, 585, error);
            ASSERT_TRUE(backend) << error;
            Rendering::SetBackend(std::move(backend));
            WindowConfig config;
            config.width = 270;
            config.height = 585;
            ASSERT_TRUE(Rendering::OpenWindow(config, error)) << error;
        }
        Tavo::DevTools::ShowcaseOptions options;
        options.filledRows = 10;
        m_grid = Tavo::DevTools::BuildBoardShowcase(options).grid;
        ASSERT_NE(m_grid, nullptr);
    }
    void TearDown() override { Runtime::Reset(); }

    // Allocations over `frames` frames, with the cascade driven or not.
    unsigned long Count(int frames, Tavo::DevTools::ShowcaseCascade* cascade) {
        unsigned long before = WobbleLooks::AllocationCount();
        for (int i = 0; i < frames; ++i) {
            if (cascade) (*cascade)(m_frame);
            ++m_frame;
            Runtime::Step();
        }
        return WobbleLooks::AllocationCount() - before;
    }

    Tavo::Features::GamePlay::Grid* m_grid = nullptr;
    int m_frame = 0;
};
}  // namespace

TEST_P(WarmFrameAllocationsTest, MidCascadeAndAtRestAllocateNothing) {
    Tavo::DevTools::ShowcaseCascade cascade(m_grid);
    cascade.MergeEverything();
    Count(kSettleFrames, nullptr);
    Count(kWarmUpFrames, &cascade);

    EXPECT_EQ(Count(kCountedFrames, &cascade), 0u) << "mid-cascade, " << GetParam().name;
    Count(kSettleFrames, nullptr);  // merges and splashes run out
    EXPECT_EQ(Count(kCountedFrames, nullptr), 0u) << "at rest, " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Board, WarmFrameAllocationsTest,
                         ::testing::Values(Case{"drawn off-screen", true},
                                           Case{"not drawn", false}),
                         [](const auto& info) {
                             return std::string(info.param.drawn ? "Drawn" : "NotDrawn");
                         });
