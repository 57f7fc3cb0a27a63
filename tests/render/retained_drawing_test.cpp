// Kept drawing (a renderer's drawing reused while its look stays the same, and
// only changed rectangles drawn again) shows exactly what a whole redraw shows:
// frame after frame through merges and splashes, obstacles wearing down, and a
// container moving across the board, the frame kept from earlier frames equals
// the same scene drawn from nothing, pixel for pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/base_block_container.h"
#include "board/board_effects.h"
#include "board/frozen_block_container.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/jelly_block.h"
#include "board/looks/board_looks.h"
#include "board/wooden_block_container.h"
#include "devtools/board_showcase.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/mesh.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "framework/pool.h"
#include "level_data/game_config.h"
#include "support/frame_difference.h"
#ifdef WOBBLE_HAS_SDL
#include "engine/sdl/sdl_backend.h"
#endif

#ifdef WOBBLE_HAS_SDL
using namespace Engine;
using namespace Tavo::Features::GamePlay;

namespace {
constexpr int kWidth = 270, kHeight = 585;

// Which normal containers merge: in row y from column (y * shift) % 5, every
// stride-th one; each merge's splash in `splash`.
struct MergePick {
    int shift;
    int stride;
    JellyType splash;
};

// Plays the merge of up to `count` containers (bodies squash and fly to their
// centre, a splash bursts); answers how many merged.
int StartMerges(Grid* grid, int count, MergePick pick) {
    int merged = 0;
    for (int y = 0; y < grid->GetHeight() && merged < count; ++y)
        for (int x = (y * pick.shift) % 5; x < grid->GetWidth() && merged < count;
             x += pick.stride) {
            GridNode* node = grid->GetGridNode(x, y);
            auto* c = node && node->g ? node->g->GetComponent<BaseBlockContainer>() : nullptr;
            if (!c || c->blocks.empty() || c->GetBlockContainerType() != BlockContainerType::Normal)
                continue;
            Vector3 centre = c->transform()->position();
            float dir = -1;
            for (BaseBlock* b : c->blocks)
                if (auto* j = dynamic_cast<JellyBlock*>(b))
                    j->PlayMergingAnimation(centre, dir = -dir, 1.0f);
            SpawnBoardEffect({BoardEffect::JellyExplosion, centre, 1.5f, pick.splash});
            ++merged;
        }
    return merged;
}

class RetainedDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        RuntimeSettings settings;
        settings.headless = true;
        Runtime::Configure(settings);
        Random::InitState(3);
        Rendering::SetBackend(Sdl::CreateOffscreenBackend(kWidth, kHeight));
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        std::string error;
        ASSERT_TRUE(Rendering::OpenWindow(config, error)) << error;
        m_reference = Sdl::CreateOffscreenBackend(kWidth, kHeight);
        ASSERT_TRUE(m_reference->CreateWindow(config, error)) << error;
        Tavo::DevTools::ShowcaseOptions options;
        options.filledRows = 10;
        m_grid = Tavo::DevTools::BuildBoardShowcase(options).grid;
        InstallBoardEffectParticles(Tavo::Pool::Get<Tavo::GameConfig>()->particleConfig);
    }
    void TearDown() override {
        m_reference.reset();
        Runtime::Reset();
    }

    template <class T>
    T* Find() {
        for (int y = 0; y < m_grid->GetHeight(); ++y)
            for (int x = 0; x < m_grid->GetWidth(); ++x) {
                GridNode* node = m_grid->GetGridNode(x, y);
                if (node && node->g)
                    if (auto* c = node->g->GetComponent<T>()) return c;
            }
        return nullptr;
    }

    // Runs frames and compares each kept frame with the whole redraw (drawn at the
    // frame's current size).
    void ExpectFramesMatch(int frames, const char* what) {
        for (int i = 0; i < frames; ++i) {
            Runtime::Step();
            Image kept, whole;
            ASSERT_TRUE(Rendering::backend().ReadPixels(kept));
            if (m_reference->DrawableSize().x != kept.width ||
                m_reference->DrawableSize().y != kept.height) {
                m_reference = Sdl::CreateOffscreenBackend(kept.width, kept.height);
                WindowConfig config;
                config.width = kept.width;
                config.height = kept.height;
                std::string error;
                ASSERT_TRUE(m_reference->CreateWindow(config, error)) << error;
            }
            const FrameStats stats = Rendering::lastFrameStats();
            if (stats.redrawnPixels < kept.width * kept.height) ++m_partialFrames;
            if (stats.layerRedrawnPixels >= 0 && stats.layerRedrawnPixels < stats.redrawnPixels)
                ++m_layerLighter;
            ASSERT_TRUE(Rendering::DrawWholeInto(*m_reference, whole));
            ASSERT_EQ(kept.pixels.size(), whole.pixels.size());
            std::string where;
            ASSERT_EQ(TestSupport::DifferingPixels(kept, whole, "kept_board", where), 0u)
                << what << ", frame " << i << ": " << where;
        }
    }

    Grid* m_grid = nullptr;
    std::unique_ptr<RenderBackend> m_reference;
    int m_partialFrames = 0;  // frames that drew only what changed
    int m_layerLighter = 0;   // frames that drew less again beneath the splashes than above
};
}  // namespace

TEST_F(RetainedDrawingTest, BoardMidCascadeMatchesAWholeRedraw) {
    ASSERT_TRUE(Rendering::retainedDrawing());
    ExpectFramesMatch(3, "settling");
    // Merges: bodies squash and fly to the merge centre, splashes burst.
    ASSERT_GT(StartMerges(m_grid, 3, {3, 3, JellyType::Color2}), 0);
    ExpectFramesMatch(30, "mid-cascade");
    EXPECT_GT(m_partialFrames, 10);
}

TEST_F(RetainedDrawingTest, ObstaclesWearingDownMatchAWholeRedraw) {
    ExpectFramesMatch(2, "settling");
    auto* ice = Find<FrozenBlockContainer>();
    auto* wood = Find<WoodenBlockContainer>();
    ASSERT_TRUE(ice || wood) << "the showcase has obstacles";
    for (int hit = 0; hit < 3; ++hit) {
        if (ice && ice->GetLevel() > 0) ice->OnNeighborDoMerge();
        if (wood && wood->GetLevel() > 0) wood->OnNeighborDoMerge();
        ExpectFramesMatch(6, "wearing down");
    }
    // At rest the ice is kept as pixels over the jellies under it, and copied
    // wherever a neighbour's change has it drawn again.
    ExpectFramesMatch(40, "resting");
    EXPECT_GT(m_partialFrames, 5);
}

TEST_F(RetainedDrawingTest, AResizedFrameKeepsThePortraitViewAndRedrawsAtItsNewSize) {
    ExpectFramesMatch(3, "settling");
    const Color bars = Color::FromRGBA32(230, 25, 153);  // unlike anything on the board
    Rendering::SetLetterboxColor(bars);
    struct Size {
        int width, height;
        const char* what;
    };
    // Wider than the view (bars left and right), taller (bars above and below),
    // large (more than 64 tiles across), and back to where it started.
    const Size sizes[] = {
        {420, 585, "wider"}, {270, 700, "taller"}, {560, 1214, "large"}, {kWidth, kHeight, "back"}};
    for (const Size& size : sizes) {
        ASSERT_TRUE(Rendering::ResizeWindow(size.width, size.height)) << size.what;
        // Merges and splashes going on, then a few frames, on every frame size.
        StartMerges(m_grid, 2, {2, 4, JellyType::Color4});
        Runtime::Step();
        // The portrait shape, centred, as large as fits.
        ViewRect view = Rendering::currentView();
        EXPECT_NEAR(static_cast<float>(view.width) / view.height, 9.0f / 19.5f, 0.01f) << size.what;
        EXPECT_TRUE(view.width == size.width || view.height == size.height) << size.what;
        EXPECT_LE(std::abs(2 * view.x + view.width - size.width), 1) << size.what;
        EXPECT_LE(std::abs(2 * view.y + view.height - size.height), 1) << size.what;
        // Every drawing is made afresh for the new size, and the whole view drawn.
        FrameStats first = Rendering::lastFrameStats();
        EXPECT_EQ(first.rebuilt, first.renderers) << size.what;
        EXPECT_EQ(first.redrawnPixels, static_cast<long>(view.width) * view.height) << size.what;
        // Frames after it keep matching a whole redraw at that size, bars included.
        ExpectFramesMatch(8, size.what);
        Image frame;
        ASSERT_TRUE(Rendering::backend().ReadPixels(frame));
        ASSERT_EQ(frame.width, size.width) << size.what;
        ASSERT_EQ(frame.height, size.height) << size.what;
        if (view.x > 0) {
            EXPECT_EQ(frame.At(0, frame.height / 2), bars) << size.what;
        }
        if (view.y > 0) {
            EXPECT_EQ(frame.At(frame.width / 2, 0), bars) << size.what;
        }
    }
    EXPECT_GT(m_partialFrames, 10);
}

TEST_F(RetainedDrawingTest, AMovingContainerLeavesNoStalePixels) {
    // A caption over the board that changes as the container moves.
    auto* caption = GameObject::Create("caption")->AddComponent<TextRenderer>();
    caption->transform()->SetPosition({1.0f, 2.0f, -5.0f});
    caption->SetText("Moves 10");
    ExpectFramesMatch(2, "settling");
    auto* container = Find<BaseBlockContainer>();
    ASSERT_NE(container, nullptr);
    Vector3 start = container->transform()->position();
    // Across the board and down, as a fall or a shuffle moves one, then away.
    for (int step = 1; step <= 8; ++step) {
        container->transform()->SetPosition(start + Vector3{0.37f * step, -0.29f * step, 0});
        caption->SetText(step % 2 ? "Moves " + std::to_string(10 - step) : "Well done!");
        caption->transform()->SetPosition({1.0f - 0.2f * step, 2.0f, -5.0f});
        ExpectFramesMatch(2, "moving");
    }
    container->gameObject()->SetActive(false);
    ExpectFramesMatch(2, "hidden");
    Object::Destroy(container->gameObject());
    ExpectFramesMatch(2, "destroyed");
    EXPECT_GT(m_partialFrames, 5);
}
// Splashes draw last, over a kept layer of what lies beneath them. Whatever
// happens mid-splash (splashes bursting and ending, a drawing put above them or
// one of them no longer fleeting, a drawing beneath destroyed, the frame resized,
// a caption beneath or above them) the frame still equals a whole redraw.
TEST_F(RetainedDrawingTest, SplashesOverTheKeptLayerMatchAWholeRedraw) {
    auto splashes = [] {
        std::vector<ParticleSystem*> out;
        for (Renderer* r : Renderer::All())
            if (auto* p = dynamic_cast<ParticleSystem*>(r); p && p->isVisible()) out.push_back(p);
        return out;
    };
    auto square = [](const char* name, Vector3 at, int order, Color color) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        Mesh mesh;
        MeshBuilder::Rect(mesh, {0, 0}, {0.9f, 0.9f}, color);
        r->SetMesh(MakeMesh(std::move(mesh)));
        r->transform()->SetPosition(at);
        r->SetSortingOrder(order);
        return r;
    };
    // An object destroyed goes at the end of the next frame, after that frame drew it.
    auto destroy = [](GameObject* object) {
        Object::Destroy(object);
        Runtime::Step();
    };
    struct Case {
        const char* what;
        std::function<void()> midSplash;
    };
    const Case cases[] = {
        {"splashes only", [] {}},
        {"a drawing above the splashes comes and goes",
         [&] {
             auto* above =
                 square("above", {0.5f, 0.5f, -1.0f}, 30000, Color{0.2f, 0.9f, 0.4f, 0.6f});
             ExpectFramesMatch(4, "a drawing above the splashes");
             destroy(above->gameObject());
         }},
        {"a splash no longer fleeting",
         [&] {
             std::vector<ParticleSystem*> now = splashes();
             ASSERT_FALSE(now.empty());
             now.front()->SetFleeting(false);
             ExpectFramesMatch(3, "one splash beneath the others");
             now.front()->SetFleeting(true);
         }},
        {"a drawing beneath destroyed",
         [&] {
             auto* container = Find<BaseBlockContainer>();
             ASSERT_NE(container, nullptr);
             destroy(container->gameObject());
         }},
        {"a resize", [] { ASSERT_TRUE(Rendering::ResizeWindow(kWidth + 40, kHeight)); }},
        {"a caption beneath the splashes",
         [&] {
             auto* caption = GameObject::Create("caption")->AddComponent<TextRenderer>();
             caption->transform()->SetPosition({0.0f, 0.0f, -1.0f});
             caption->SetText("Combo x3");
             ExpectFramesMatch(4, "caption beneath");
             caption->SetSortingOrder(30000);  // now above them
             ExpectFramesMatch(4, "caption above");
             destroy(caption->gameObject());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFramesMatch(2, "settling");
        ASSERT_GT(StartMerges(m_grid, 3, {1, 2, JellyType::Color3}), 0);
        ExpectFramesMatch(6, "splashes bursting");
        ASSERT_FALSE(splashes().empty());
        // The layer is drawn again only where something beneath the splashes changed.
        FrameStats stats = Rendering::lastFrameStats();
        EXPECT_GE(stats.layerRedrawnPixels, 0);
        c.midSplash();
        ExpectFramesMatch(100, "mid-splash and after");  // a splash lives 1.5 s
        EXPECT_TRUE(splashes().empty());
    }
    EXPECT_GT(m_layerLighter, 20) << "frames whose layer redraw was smaller than the frame's";
}

// Hidden renderers (a sprout per colour on every jelly, only one shown) keep no
// drawing at all; one shown for the first time mid-run, after a colour change,
// draws as a whole redraw does, and one destroyed without ever being drawn
// leaves nothing behind.
TEST_F(RetainedDrawingTest, HiddenRenderersKeepNoDrawingUntilShown) {
    ExpectFramesMatch(2, "settling");
    JellyBlock* jelly = nullptr;
    for (int y = 0; y < m_grid->GetHeight() && !jelly; ++y)
        for (int x = 0; x < m_grid->GetWidth() && !jelly; ++x) {
            GridNode* node = m_grid->GetGridNode(x, y);
            auto* c = node && node->g ? node->g->GetComponent<BaseBlockContainer>() : nullptr;
            if (c && c->GetBlockContainerType() == BlockContainerType::Normal)
                for (BaseBlock* b : c->blocks)
                    if (auto* j = dynamic_cast<JellyBlock*>(b); j && j->groupLeaf) jelly = j;
        }
    ASSERT_NE(jelly, nullptr);
    int hidden = 0, hiddenKept = 0;
    for (Renderer* r : Renderer::All())
        if (!r->isVisible()) {
            ++hidden;
            hiddenKept += r->hasRenderCache() ? 1 : 0;
        }
    EXPECT_GT(hidden, 100) << "the sprouts of every colour are there, hidden";
    EXPECT_EQ(hiddenKept, 0);

    const JellyType before = jelly->type;
    const JellyType next = before == JellyType::Color5 ? JellyType::Color6 : JellyType::Color5;
    const JellyType unseen = before == JellyType::Color9 ? JellyType::Color10 : JellyType::Color9;
    auto* sprout =
        jelly->groupLeaf->listColorLeaf[static_cast<int>(next)]->GetComponent<LeafLookRenderer>();
    ASSERT_NE(sprout, nullptr);
    ASSERT_FALSE(sprout->hasRenderCache());
    jelly->SetType(next);
    ExpectFramesMatch(3, "a colour shown for the first time");
    EXPECT_TRUE(sprout->hasRenderCache());

    // Never drawn, then destroyed between frames.
    auto* never =
        jelly->groupLeaf->listColorLeaf[static_cast<int>(unseen)]->GetComponent<LeafLookRenderer>();
    ASSERT_NE(never, nullptr);
    ASSERT_FALSE(never->hasRenderCache());
    Object::Destroy(never);
    ExpectFramesMatch(2, "a hidden renderer destroyed");
}
#endif

#ifdef WOBBLE_HAS_SDL
// A face's see-through cheeks are drawn by its body, so the face itself is all
// opaque and kept as pixels wherever it lies; the body's drawing follows the
// cheeks: an expression without them, a hidden face, and back.
TEST_F(RetainedDrawingTest, CheeksGoWithTheBodyAndFollowTheFace) {
    ExpectFramesMatch(3, "settling");
    JellyFaceRenderer* face = nullptr;
    for (Renderer* r : Renderer::All())
        if (auto* f = dynamic_cast<JellyFaceRenderer*>(r); f && f->isVisible() && f->face &&
                                                           f->face->shownExpression() &&
                                                           f->face->shownExpression()->mouth == 0)
            face = f;
    ASSERT_NE(face, nullptr) << "a smiling face, which has cheeks";
    ASSERT_NE(face->body, nullptr);
    EXPECT_EQ(face->body->face, face);
    // Nothing of the face blends with the body under it: it is kept as pixels that
    // do not depend on what lies beneath.
    ASSERT_TRUE(face->hasRenderCache());
    EXPECT_EQ(face->renderCache().pixelState, RenderCache::Pixels::Kept);
    EXPECT_FALSE(face->renderCache().pixels.overBackground);
    EXPECT_FALSE(face->renderCache().pixels.spans.empty());

    FaceExpression* smile = face->face->shownExpression();
    smile->mouth = 1;  // open mouth: no cheeks
    ExpectFramesMatch(3, "cheeks gone with the expression");
    smile->mouth = 3;
    ExpectFramesMatch(3, "cheeks back");
    face->SetEnabled(false);
    ExpectFramesMatch(3, "face hidden");
    face->SetEnabled(true);
    ExpectFramesMatch(3, "face shown again");
}
#endif
