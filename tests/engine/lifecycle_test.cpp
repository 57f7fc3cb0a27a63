#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"

using namespace Engine;

namespace {
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag) : m_tag(std::move(tag)) {}
    void Awake() override { g_calls.push_back(m_tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(m_tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(m_tag + ".Start"); }
    void Update() override { g_calls.push_back(m_tag + ".Update"); }
    void OnDisable() override { g_calls.push_back(m_tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(m_tag + ".OnDestroy"); }

private:
    std::string m_tag;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetForTests();
        g_calls.clear();
    }
    void TearDown() override { Runtime::ResetForTests(); }
};
}  // namespace

TEST_F(LifecycleTest, HooksFollowActiveInHierarchy) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Recorder>("c");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));

    g_calls.clear();
    Runtime::Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Start", "c.Update"}));

    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    Runtime::Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));

    g_calls.clear();
    parent->SetActive(true);
    Object::Destroy(parent);
    Runtime::Step();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"c.OnEnable", "c.Update", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, SceneBuildAwakesOnlyAfterTheTreeExists) {
    int seenChildren = -1;
    struct Counter : Behaviour {
        int* out;
        explicit Counter(int* o) : out(o) {}
        void Awake() override { *out = transform()->childCount(); }
    };
    SceneManager::RegisterScene("s", [&] {
        GameObject* root = GameObject::Create("root");
        root->AddComponent<Counter>(&seenChildren);
        GameObject::Create("a", root->transform());
        GameObject::Create("b", root->transform());
    });
    SceneManager::LoadSceneImmediate("s");
    EXPECT_EQ(seenChildren, 2);
}
