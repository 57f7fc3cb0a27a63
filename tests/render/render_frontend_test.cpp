// The drawing front end: camera conversions, view layout, draw order, and what a
// drawn frame looks like through the off-screen SDL renderer, and writing it out.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/renderer.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "support/temp_dir.h"
#ifdef WOBBLE_HAS_SDL
#include "engine/sdl/sdl_backend.h"
#endif

using namespace Engine;

namespace {
// Runs each test against freshly reset global engine state, because GameObject::Create and
// Camera::main() take no scene argument. Tests that expect no main camera, or an exact list of
// drawn renderers, would break if objects from an earlier test were still around.
class RenderFrontendTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }

    // The size is half the view height in world units, so a camera of size 5 sees 10 units from
    // bottom to top. No test deletes the returned camera.
    static Camera* MakeCamera(Vector3 position, float size) {
        GameObject* go = GameObject::Create("camera");
        go->transform()->SetPosition(position);
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographicSize(size);
        return cam;
    }
    // The size gives full extents around the object's position: {4, 4} covers -2 to 2 on both
    // axes. No material is assigned here, so tests that need one set it themselves.
    static MeshRenderer* MakeQuad(const char* name, Vector3 position, Color color,
                                  Vector2 size = {1, 1}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        Mesh m;
        MeshBuilder::Rect(m, {}, size, color);
        r->SetMesh(MakeMesh(std::move(m)));
        return r;
    }
};

// Alpha is ignored. A tolerance of 0.02 allows about five steps of an 8-bit channel. Only the
// SDL-dependent test calls this, hence maybe_unused for builds without it.
[[maybe_unused]] bool Near(Color a, Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
           std::fabs(a.b - b.b) <= tol;
}
}  // namespace

TEST_F(RenderFrontendTest, ScreenAndWorldPointsRoundTrip) {
    Screen::Internal::SetSize(540, 1170);
    Camera* cam = MakeCamera({3, 4, -10}, 6.5f);
    // The view centre is the camera's position; the top edge is size units above.
    Vector3 centre = cam->ScreenToWorldPoint({270, 585, 10});
    EXPECT_FLOAT_EQ(centre.x, 3.0f);
    EXPECT_FLOAT_EQ(centre.y, 4.0f);
    // The z of a screen point is distance in front of the camera, so -10 + 10 lands on the plane z
    // = 0.
    EXPECT_FLOAT_EQ(centre.z, 0.0f);
    Vector3 top = cam->ScreenToWorldPoint({270, 1170, 0});
    EXPECT_FLOAT_EQ(top.y, 4.0f + 6.5f);
    Vector3 left = cam->ScreenToWorldPoint({0, 585, 0});
    // Half the width is size times aspect: 6.5 * 540 / 1170 = 3, which puts the left edge at world
    // x = 0.
    EXPECT_NEAR(left.x, 3.0f - 6.5f * 540.0f / 1170.0f, 1e-5);

    // The view spans x 0 to 6 and y -2.5 to 10.5, so the last two points lie outside it. The
    // conversions must therefore not clamp to the screen.
    const Vector3 points[] = {{0, 0, 0}, {-2.5f, 7.25f, 3}, {10, -10, -1}};
    for (Vector3 p : points) {
        Vector3 s = cam->WorldToScreenPoint(p);
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.y, p.y, 1e-4);
        EXPECT_NEAR(back.z, p.z, 1e-4);
        Vector3 v = cam->WorldToViewportPoint(p);
        EXPECT_NEAR(cam->ViewportToScreenPoint(v).x, s.x, 1e-3);
    }
}

TEST_F(RenderFrontendTest, MainCameraPrefersMarkedActiveCameras) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera({}, 5);
    Camera* b = MakeCamera({}, 5);
    a->SetMainCamera(false);
    // Both cameras are active and a was created first, so taking the first active camera would
    // wrongly give a.
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);  // unmarked, but the only active one
    // Disabling the component rules a camera out just as deactivating its object does, and with no
    // candidate left the result is null.
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderFrontendTest, ViewIsLetterboxedToThePortraitAspect) {
    struct Case {
        Vector2Int drawable;
        ViewRect expected;
    };
    const Case cases[] = {
        {{540, 1170}, {0, 0, 540, 1170}},
        {{1080, 1170}, {270, 0, 540, 1170}},  // wide window: bars left and right
        {{540, 2000}, {0, 415, 540, 1170}},   // tall window: bars above and below
        {{1080, 2340}, {0, 0, 1080, 2340}},   // high-DPI: twice the pixels
    };
    for (const Case& c : cases) {
        // The largest rectangle of the given aspect is centred in the drawable. For 1080 x 1170
        // the height limits it: 1170 * 9 / 19.5 = 540 wide, leaving (1080 - 540) / 2 = 270 on each
        // side. The comparisons are exact, so float error must not cost a pixel.
        ViewRect v = Rendering::LayoutView(c.drawable, 9.0f / 19.5f);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
    }
}

TEST_F(RenderFrontendTest, DrawOrderIsBackToFrontAndStable) {
    Camera* cam = MakeCamera({0, 0, -10}, 5);
    // Board at height + 2, rows by their depth, blocks inside containers, merge at -1.
    MeshRenderer* board = MakeQuad("board", {0, 0, 12}, Color::white());
    MeshRenderer* row3 = MakeQuad("row3", {0, 3, 3}, Color::white());
    MeshRenderer* row0a = MakeQuad("row0a", {0, 0, 0}, Color::white());
    MeshRenderer* row0b = MakeQuad("row0b", {1, 0, 0}, Color::white());
    MeshRenderer* merging = MakeQuad("merging", {0, 0, -1}, Color::white());
    MeshRenderer* overlay = MakeQuad("overlay", {0, 0, 50}, Color::white());
    // Sorting order outranks depth: at z = 50 this is the farthest quad, yet it is expected last.
    overlay->SetSortingOrder(1);
    MeshRenderer* hidden = MakeQuad("hidden", {0, 0, 1}, Color::white());
    hidden->gameObject()->SetActive(false);
    MeshRenderer* otherLayer = MakeQuad("other", {0, 0, 1}, Color::white());
    otherLayer->SetLayer(5);
    cam->SetCullingMask(~(1u << 5));

    // Comparing the whole list also proves that the inactive quad and the one on the masked layer
    // are absent. row0a and row0b tie on depth and keep their creation order.
    std::vector<Renderer*> expected{board, row3, row0a, row0b, merging, overlay};
    EXPECT_EQ(Rendering::DrawOrder(*cam), expected);
    // A block's own depth inside its container (0 / 0.3 / 0.6) puts top quarters behind.
    GameObject* container = GameObject::Create("container");
    container->transform()->SetPosition({2, 0, 0});
    MeshRenderer* top = MakeQuad("top", {}, Color::white());
    top->transform()->SetParent(container->transform(), false);
    // World depth is 0 + 0.6, which falls between row3 at 3 and row0a at 0.
    top->transform()->SetLocalPosition({0, 0.5f, 0.6f});
    auto order = Rendering::DrawOrder(*cam);
    // A renderer missing from the list gets the index one past the end, so the check against row0a
    // fails if top was not drawn at all.
    auto at = [&](Renderer* r) { return std::find(order.begin(), order.end(), r) - order.begin(); };
    EXPECT_LT(at(top), at(row0a));
    EXPECT_GT(at(top), at(row3));
}

// A renderer's own material copy is made from the shared one; setting another
// shared material drops what the copy held (pooled objects change colour this way
// on every reuse), and the next copy starts from the new shared material.
TEST_F(RenderFrontendTest, OwnMaterialFollowsTheSharedMaterialSetLast) {
    MeshRenderer* r = MakeQuad("jelly", {}, Color::white());
    auto red = std::make_shared<Material>("red", Color{1, 0, 0, 1});
    red->SetFloat("_Shine", 0.5f);
    auto blue = std::make_shared<Material>("blue", Color{0, 0, 1, 1});
    r->SetSharedMaterial(red);
    // Calling material() is what makes the private copy; from then on activeMaterial() returns
    // that copy instead of red.
    r->material().SetVector("_TopOffset", {1, 0, 2, 0});
    EXPECT_EQ(r->activeMaterial()->GetVector("_TopOffset"), (Vector4{1, 0, 2, 0}));
    EXPECT_FALSE(red->HasProperty("_TopOffset")) << "the shared material is left alone";

    r->SetSharedMaterial(blue);
    EXPECT_EQ(r->activeMaterial(), blue.get()) << "the old copy no longer draws";
    Material& own = r->material();
    EXPECT_NE(&own, blue.get());
    EXPECT_EQ(own.name(), "blue");
    EXPECT_EQ(own.color().b, 1.0f);
    EXPECT_FALSE(own.HasProperty("_TopOffset"));
    EXPECT_FALSE(own.HasProperty("_Shine"));
    own.SetFloat("_Shine", 0.25f);
    EXPECT_EQ(r->activeMaterial()->GetFloat("_Shine"), 0.25f);
    EXPECT_FALSE(blue->HasProperty("_Shine"));

    r->SetSharedMaterial(nullptr);
    EXPECT_EQ(r->activeMaterial(), nullptr);
    // Without a shared material, material() still hands out a usable one under a default name, and
    // the 0.25 set on the previous copy must not carry over.
    EXPECT_EQ(r->material().name(), "Material");
    EXPECT_FALSE(r->material().HasProperty("_Shine"));
}

#ifdef WOBBLE_HAS_SDL
TEST_F(RenderFrontendTest, OffscreenFrameShowsNearerShapesOnTop) {
    Sdl::InstallScreenshotSupport();
    Camera* cam = MakeCamera({0, 0, -10}, 5);
    cam->SetBackgroundColor(Color::black());
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    MakeQuad("back", {0, 0, 2}, blue, {4, 4});
    MakeQuad("front", {0, 0, 1}, red, {1, 1});
    Image img;
    ASSERT_TRUE(Rendering::CaptureImage(img));
    // The size is asserted because the pixel lookups below index into the image.
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 1170);
    auto pixelOf = [&](Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        // Screen y counts up from the bottom while image rows count down from the top. World y = 0
        // is screen y 585, which is row 1170 - 1 - 585 = 584.
        return img.At(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(pixelOf({0, 0, 0}), red));
    EXPECT_TRUE(Near(pixelOf({1.5f, 1.5f, 0}), blue));
    // Half the view width is 5 * 540 / 1170, about 2.31, so x = 2.2 is still inside the picture
    // but beyond the blue quad's edge at 2.
    EXPECT_TRUE(Near(pixelOf({2.2f, 3, 0}), Color::black()));

    TestSupport::TempDir dir;
    std::string path = (dir.path() / "frontend.png").string();
    EXPECT_TRUE(Rendering::SaveScreenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    EXPECT_FALSE(Rendering::SaveScreenshot("/nonexistent-dir/x.png"));
}
#endif

// A picture that did not reach its file is a failure, and leaves no cut-off file behind.
TEST_F(RenderFrontendTest, PicturesThatCannotBeWrittenFail) {
    Image img;
    img.width = 4;
    img.height = 2;
    // Four bytes per pixel.
    img.pixels.assign(4 * 2 * 4, 200);
    TestSupport::TempDir dir;
    // Shows that the image itself can be written, so the failures below come from the targets.
    ASSERT_TRUE(img.WritePng((dir.path() / "ok.png").string()));
    std::vector<std::string> targets = {(dir.path() / "missing" / "x.png").string(),
                                        dir.path().string()};
    // A device whose every write fails with "no space left", as on a full disk.
    std::error_code ec;
    // The error_code overload returns false instead of throwing where the device does not exist,
    // and the case is then skipped. Opening the device succeeds, so WritePng has to notice the
    // failed write or flush.
    if (std::filesystem::is_character_file("/dev/full", ec)) targets.push_back("/dev/full");
    for (const std::string& target : targets) {
        EXPECT_FALSE(img.WritePng(target)) << target;
    }
    // A failed write must not create the parent directory either.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}
