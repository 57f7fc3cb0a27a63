// Looks kept by what they look like and copied wherever they are placed: the store
// gives back the pixels it was given, moved to the new place, or nothing once they
// were overwritten; and a frame that copies a look drawn elsewhere shows what a
// whole redraw, which draws it afresh, shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/mesh.h"
#include "engine/particles.h"
#include "engine/placed_looks.h"
#include "engine/renderer.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "support/frame_difference.h"
#ifdef WOBBLE_HAS_SDL
#include "engine/sdl/sdl_backend.h"
#endif

using namespace Engine;

namespace {
// A sprite of `rows` rows of `width` pixels starting at (x, y), each pixel's word
// telling its look (`look`) and its place in the sprite.
PixelSprite Look(int x, int y, int width, int rows, uint32_t look) {
    PixelSprite s;
    for (int r = 0; r < rows; ++r) {
        s.spans.push_back({x + r, y + r, width, static_cast<uint32_t>(s.pixels.size())});
        for (int i = 0; i < width; ++i)
            s.pixels.push_back(look << 20 | static_cast<uint32_t>(s.pixels.size()));
    }
    s.x0 = x;
    s.y0 = y;
    s.x1 = x + rows - 1 + width;
    s.y1 = y + rows;
    return s;
}
}  // namespace

namespace {
constexpr size_t kRingPixels = 1000, kRingSpans = 100;
}  // namespace

TEST(PlacedLooksTest, KeptPixelsArePlacedWhereverTheAnchorGoes) {
    PlacedLooks looks(64, kRingPixels, kRingSpans);
    const PixelSprite kept = Look(100, 200, 5, 3, 7);
    looks.Keep(42, kept, 102, 201);         // the anchor sat on pixel (102, 201)
    PixelSprite out = Look(0, 0, 9, 9, 1);  // storage in use is replaced
    ASSERT_TRUE(looks.Place(42, 12, 31, out));
    EXPECT_EQ(out.pixels, kept.pixels);
    ASSERT_EQ(out.spans.size(), kept.spans.size());
    for (size_t i = 0; i < kept.spans.size(); ++i) {
        EXPECT_EQ(out.spans[i].x, kept.spans[i].x - 90);
        EXPECT_EQ(out.spans[i].y, kept.spans[i].y - 170);
        EXPECT_EQ(out.spans[i].length, kept.spans[i].length);
        EXPECT_EQ(out.spans[i].first, kept.spans[i].first);
    }
    EXPECT_EQ(out.x0, 10);
    EXPECT_EQ(out.y0, 30);
    EXPECT_EQ(out.x1, 17);
    EXPECT_EQ(out.y1, 33);
    EXPECT_FALSE(out.overBackground);
    EXPECT_TRUE(out.settled.empty());
    EXPECT_FALSE(looks.Place(43, 0, 0, out)) << "another look";

    // A store of where looks lie only: their runs and box, moved, and no pixels.
    PlacedLooks shapes(64, 0, kRingSpans);
    shapes.Keep(42, kept, 102, 201);
    EXPECT_FALSE(shapes.Place(42, 12, 31, out));
    std::vector<PixelSprite::Span> spans{{1, 1, 1, 0}};  // appended to
    int box[4];
    ASSERT_TRUE(shapes.PlaceSpans(42, 12, 31, spans, box));
    ASSERT_EQ(spans.size(), 1 + kept.spans.size());
    EXPECT_EQ(spans[1].x, kept.spans[0].x - 90);
    EXPECT_EQ(spans[3].y, kept.spans[2].y - 170);
    EXPECT_EQ(box[0], 10);
    EXPECT_EQ(box[3], 33);
}

TEST(PlacedLooksTest, WhatCannotBeCopiedAnywhereIsNotKept) {
    PixelSprite blends = Look(0, 0, 4, 4, 1);
    blends.overBackground = true;
    const PixelSprite huge = Look(0, 0, static_cast<int>(kRingPixels / 2), 1, 2);
    struct Case {
        const char* what;
        uint64_t key;
        const PixelSprite* sprite;
    };
    const PixelSprite plain = Look(0, 0, 4, 4, 3);
    for (const Case& c :
         {Case{"key 0", 0, &plain}, Case{"blends with what lies beneath", 5, &blends},
          Case{"larger than a quarter of the ring", 6, &huge}}) {
        PlacedLooks looks(64, kRingPixels, kRingSpans);
        looks.Keep(c.key, *c.sprite, 0, 0);
        PixelSprite out;
        EXPECT_FALSE(looks.Place(c.key, 0, 0, out)) << c.what;
        EXPECT_EQ(looks.size(), 0) << c.what;
    }
}

TEST(PlacedLooksTest, OverwrittenLooksAreGoneAndTheRestComeBackWhole) {
    PlacedLooks looks(64, kRingPixels, kRingSpans);
    // Each look takes a tenth of the pixel ring: the ring holds the last ten.
    const int width = static_cast<int>(kRingPixels / 10);
    constexpr int kLooks = 25;
    for (int k = 1; k <= kLooks; ++k)
        looks.Keep(static_cast<uint64_t>(k), Look(0, 0, width, 1, static_cast<uint32_t>(k)), 0, 0);
    int whole = 0;
    for (int k = 1; k <= kLooks; ++k) {
        PixelSprite out;
        if (!looks.Place(static_cast<uint64_t>(k), 0, 0, out)) {
            EXPECT_LE(k, kLooks - 9) << "one of the last kept looks went missing";
            continue;
        }
        ++whole;
        EXPECT_EQ(out.pixels, Look(0, 0, width, 1, static_cast<uint32_t>(k)).pixels)
            << "look " << k << " came back with another look's pixels";
    }
    EXPECT_GE(whole, 9);
    EXPECT_EQ(looks.size(), whole);
    // A look kept again after it was overwritten is found again.
    looks.Keep(1, Look(0, 0, 3, 2, 1), 0, 0);
    PixelSprite out;
    EXPECT_TRUE(looks.Place(1, 0, 0, out));
    looks.Clear();
    EXPECT_FALSE(looks.Place(1, 0, 0, out));
}

#ifdef WOBBLE_HAS_SDL
namespace {
// A small face of opaque dots and a bar, the same wherever it is placed: its key
// leaves its position out.
class DotsRenderer : public Renderer {
public:
    int look = 0;
    void Render(RenderContext& context) override {
        Mesh m;
        const Color ink = look ? Color::FromRGBA32(30, 24, 40) : Color::FromRGBA32(250, 40, 40);
        MeshBuilder::Circle(m, {-0.2f, 0.1f}, 0.07f + 0.02f * look, ink, 8);
        MeshBuilder::Circle(m, {0.2f, 0.1f}, 0.07f, ink, 8);
        MeshBuilder::Stroke(m, {{-0.15f, -0.12f}, {0.0f, -0.17f}, {0.15f, -0.12f}}, 0.04f, ink);
        context.DrawPlacedMesh(m, transform()->position());
    }
    uint64_t LookKey() const override {
        Vector3 at;
        return LookHash().Add(PlacedLook(at)).Add(at).value();
    }
    uint64_t PlacedLook(Vector3& anchor) const override {
        anchor = transform()->position();
        return LookHash().Add(look).value();
    }
};
}  // namespace

namespace {
// A headless frame loop drawing off-screen through a square view, with a camera
// two world units across it.
class PlacedLookDrawingTest : public ::testing::Test {
protected:
    static constexpr int kSize = 200;
    void SetUp() override {
        Runtime::Reset();
        RuntimeSettings settings;
        settings.headless = true;
        Runtime::Configure(settings);
        Rendering::SetBackend(Sdl::CreateOffscreenBackend(kSize, kSize));
        m_config.width = kSize;
        m_config.height = kSize;
        std::string error;
        ASSERT_TRUE(Rendering::OpenWindow(m_config, error)) << error;
        Rendering::SetViewAspect(1.0f);
        GameObject* camera = GameObject::Create("camera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>()->SetOrthographicSize(1.0f);
    }
    void TearDown() override { Runtime::Reset(); }
    // Another off-screen back end of the same size, its window open.
    void Open(RenderBackend& backend) {
        std::string error;
        ASSERT_TRUE(backend.CreateWindow(m_config, error)) << error;
    }
    WindowConfig m_config;
};
}  // namespace

TEST_F(PlacedLookDrawingTest, CopiedLooksMatchAWholeRedrawAsTheyMoveAndChange) {
    std::unique_ptr<RenderBackend> reference = Sdl::CreateOffscreenBackend(kSize, kSize);
    Open(*reference);
    // Beneath the faces, a quad of its own colour: the copies must not show it through.
    GameObject* under = GameObject::Create("under");
    auto* quad = under->AddComponent<MeshRenderer>();
    Mesh m;
    MeshBuilder::Rect(m, {}, {1.6f, 1.6f}, Color::FromRGBA32(120, 200, 150));
    quad->SetMesh(MakeMesh(std::move(m)));
    std::vector<DotsRenderer*> faces;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("face");
        go->transform()->SetPosition({-0.5f + 0.5f * i, 0.3f * i - 0.3f, -1.0f});
        faces.push_back(go->AddComponent<DotsRenderer>());
    }
    int copied = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // Each face drifts by fractions of a pixel and now and then changes look.
        for (int i = 0; i < 3; ++i) {
            Transform* t = faces[i]->transform();
            t->SetPosition(t->position() + Vector3{0.0037f * (i + 1), -0.0051f * (2 - i), 0});
            faces[i]->look = (frame / (5 + i)) % 2;
        }
        Runtime::Step();
        for (DotsRenderer* f : faces)
            if (f->renderCache().pixelsOnly) ++copied;
        Image kept, whole;
        ASSERT_TRUE(Rendering::backend().ReadPixels(kept));
        ASSERT_TRUE(Rendering::DrawWholeInto(*reference, whole));
        std::string where;
        ASSERT_EQ(TestSupport::DifferingPixels(kept, whole, "placed_looks", where), 0u)
            << "frame " << frame << ": " << where;
    }
    EXPECT_GT(copied, 60) << "most faces are drawn as the pixels of the same look elsewhere";
}

namespace {
// An off-screen back end that cannot fill runs of pixels: shapes reach it as
// triangles.
class TrianglesOnly final : public RenderBackend {
public:
    explicit TrianglesOnly(std::unique_ptr<RenderBackend> inner) : m_inner(std::move(inner)) {}
    bool CreateWindow(const WindowConfig& c, std::string& e) override {
        return m_inner->CreateWindow(c, e);
    }
    Vector2Int DrawableSize() const override { return m_inner->DrawableSize(); }
    float PixelScale() const override { return m_inner->PixelScale(); }
    void BeginFrame(Color clear) override { m_inner->BeginFrame(clear); }
    void SetClipRect(int x, int y, int w, int h) override { m_inner->SetClipRect(x, y, w, h); }
    void DrawMesh(const Vertex* v, int vc, const int* i, int ic) override {
        m_inner->DrawMesh(v, vc, i, ic);
    }
    void DrawText(const TextDraw& t) override { m_inner->DrawText(t); }
    Vector2 MeasureText(const std::string& t, float h, bool b) override {
        return m_inner->MeasureText(t, h, b);
    }
    void EndFrame() override { m_inner->EndFrame(); }
    bool ReadPixels(Image& out) override { return m_inner->ReadPixels(out); }
    void PollInput(std::vector<RawInputEvent>& out) override { m_inner->PollInput(out); }

private:
    std::unique_ptr<RenderBackend> m_inner;
};
}  // namespace

TEST_F(PlacedLookDrawingTest, SplashesDrawnAsCoveredPixelsMatchThemDrawnAsTriangles) {
    const ParticleShape shapes[] = {ParticleShape::Circle, ParticleShape::Star,
                                    ParticleShape::Square, ParticleShape::Shard,
                                    ParticleShape::Ring};
    for (int i = 0; i < 5; ++i) {
        auto* ps = GameObject::Create("splash")->AddComponent<ParticleSystem>();
        ps->transform()->SetPosition({-0.6f + 0.3f * i, 0.1f * i - 0.2f, 0});
        ps->burst.shape = shapes[i];
        ps->burst.sizeMin = 0.05f;
        ps->burst.sizeMax = 0.3f;
        ps->burst.colors = {Color{1, 0.8f, 0.2f, 1}, Color{0.3f, 0.5f, 1, 1}};
    }
    std::unique_ptr<RenderBackend> spans = Sdl::CreateOffscreenBackend(kSize, kSize);
    TrianglesOnly triangles(Sdl::CreateOffscreenBackend(kSize, kSize));
    Open(*spans);
    Open(triangles);
    ASSERT_TRUE(spans->FillsSpans());
    for (int frame = 0; frame < 12; ++frame) {
        Runtime::Step();  // they burst, spin, shrink and fade
        Image asSpans, asTriangles;
        ASSERT_TRUE(Rendering::DrawWholeInto(*spans, asSpans));
        ASSERT_TRUE(Rendering::DrawWholeInto(triangles, asTriangles));
        std::string where;
        ASSERT_EQ(TestSupport::DifferingPixels(asSpans, asTriangles, "shapes", where), 0u)
            << "frame " << frame << ": " << where;
    }
}
#endif
