// The draw order kept from frame to frame: whatever changes between two frames
// (depths, sorting orders, visibility, layers, renderers made and destroyed), the
// order a camera gets is the one a plain sort of every renderer gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/renderer.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/transform.h"

using namespace Engine;

namespace {
// What the order must be: visible renderers in the camera's layers, by sorting
// order, then further back first, then creation.
std::vector<Renderer*> PlainSort(const Camera& camera) {
    std::vector<Renderer*> out;
    for (Renderer* r : Renderer::All()) {
        int layer = r->layer();
        if (!r->isVisible() || layer < 0 || layer > 31) continue;
        if (!(camera.cullingMask() & (1u << layer))) continue;
        out.push_back(r);
    }
    auto depth = [](const Renderer* r) {
        float d = r->sortingDepth();
        return std::isnan(d) ? 0.0f : d;
    };
    std::stable_sort(out.begin(), out.end(), [&](const Renderer* a, const Renderer* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return depth(a) > depth(b);
    });
    return out;
}

std::vector<std::string> Names(const std::vector<Renderer*>& order) {
    std::vector<std::string> names;
    for (const Renderer* r : order)
        names.push_back(r->gameObject()->name());
    return names;
}

class DrawOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        GameObject* camObj = GameObject::Create("camera");
        camObj->transform()->SetPosition({0, 0, -10});
        camera = camObj->AddComponent<Camera>();
        // A board of rows under one parent, a few loose renderers, some depths equal.
        board = GameObject::Create("board");
        for (int i = 0; i < 40; ++i) {
            GameObject* parent = i < 30 ? board : nullptr;
            GameObject* go =
                GameObject::Create("r" + std::to_string(i), parent ? parent->transform() : nullptr);
            go->transform()->SetLocalPosition({0, 0, static_cast<float>(i % 7)});
            renderers.push_back(go->AddComponent<MeshRenderer>());
        }
    }
    void TearDown() override { Runtime::Reset(); }

    Camera* camera = nullptr;
    GameObject* board = nullptr;
    std::vector<MeshRenderer*> renderers;
    std::mt19937 random{17};
};
}  // namespace

// Each step changes the scene, then the frame's order is compared with the plain
// sort; the steps run in turn, so each one repairs the order the step before left.
TEST_F(DrawOrderTest, KeptOrderMatchesThePlainSortWhateverChanges) {
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    auto depthOf = [&](int i, float z) {
        Vector3 p = renderers[i]->transform()->localPosition();
        renderers[i]->transform()->SetLocalPosition({p.x, p.y, z});
    };
    const std::vector<Step> steps = {
        {"nothing changes", [] {}},
        {"one moves to the back", [&] { depthOf(3, 100.0f); }},
        {"one moves to the front", [&] { depthOf(20, -100.0f); }},
        {"a sorting order is raised", [&] { renderers[5]->SetSortingOrder(2); }},
        {"a sorting order is lowered", [&] { renderers[38]->SetSortingOrder(-1); }},
        {"every depth is shuffled",
         [&] {
             std::uniform_int_distribution<int> z(-20, 20);
             for (size_t i = 0; i < renderers.size(); ++i)
                 depthOf(static_cast<int>(i), static_cast<float>(z(random)));
         }},
        {"all depths tie (creation decides)",
         [&] {
             for (size_t i = 0; i < renderers.size(); ++i)
                 depthOf(static_cast<int>(i), 1.0f);
         }},
        {"the parent moves everything under it",
         [&] {
             board->transform()->SetPosition({0, 0, 9});
         }},
        {"one is hidden", [&] { renderers[7]->gameObject()->SetActive(false); }},
        {"one is disabled", [&] { renderers[31]->SetEnabled(false); }},
        {"the parent is hidden", [&] { board->SetActive(false); }},
        {"the parent and the others show again",
         [&] {
             board->SetActive(true);
             renderers[7]->gameObject()->SetActive(true);
             renderers[31]->SetEnabled(true);
         }},
        {"the camera leaves out a layer no one is on", [&] { camera->SetCullingMask(~(1u << 4)); }},
        {"one moves to that layer", [&] { renderers[12]->SetLayer(4); }},
        {"a depth is not a number", [&] { depthOf(9, std::numeric_limits<float>::quiet_NaN()); }},
        {"a fixed sorting depth", [&] { renderers[2]->SetSortingDepth(-50.0f); }},
        {"one is destroyed",
         [&] {
             Object::DestroyImmediate(renderers[15]->gameObject());
             renderers.erase(renderers.begin() + 15);
         }},
        {"one is made at the front and one at a tied depth",
         [&] {
             for (float z : {-30.0f, 1.0f}) {
                 GameObject* go = GameObject::Create("new" + std::to_string(renderers.size()));
                 go->transform()->SetPosition({0, 0, z});
                 renderers.push_back(go->AddComponent<MeshRenderer>());
             }
         }},
        {"the layer comes back in", [&] { camera->SetCullingMask(~0u); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(Names(Rendering::DrawOrder(*camera)), Names(PlainSort(*camera)));
        // A second frame with nothing changed keeps the same order.
        EXPECT_EQ(Names(Rendering::DrawOrder(*camera)), Names(PlainSort(*camera)));
    }
}

// Two cameras that draw different layers keep an order each.
TEST_F(DrawOrderTest, CamerasKeepAnOrderEach) {
    GameObject* uiObj = GameObject::Create("ui camera");
    Camera* ui = uiObj->AddComponent<Camera>();
    for (int i = 0; i < 40; i += 3)
        renderers[i]->SetLayer(5);
    ui->SetCullingMask(1u << 5);
    camera->SetCullingMask(~(1u << 5));
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        renderers[frame * 9]->transform()->SetLocalPosition({0, 0, -5.0f * frame});
        EXPECT_EQ(Names(Rendering::DrawOrder(*camera)), Names(PlainSort(*camera)));
        EXPECT_EQ(Names(Rendering::DrawOrder(*ui)), Names(PlainSort(*ui)));
    }
}
