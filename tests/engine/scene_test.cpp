/*
 * Checks how scenes are loaded, unloaded and searched, and how transforms keep their children in
 * order. The fixture registers two scene builders with the static SceneManager; a load runs the
 * builder, and the Tag components it adds show by their labels which objects are found and in
 * which order. Runtime holds state shared between tests, so it is reset before and after each one.
 * Queued loads need a Runtime::Step to take effect, while immediate ones are done when the call
 * returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"

using namespace Engine;

namespace {
struct Tag : Behaviour {
    explicit Tag(std::string n) : label(std::move(n)) {}
    std::string label;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

// Keeps the order of the search result, so the comparisons check the order of the walk as well as
// its members.
std::vector<std::string> Labels(const std::vector<Tag*>& tags) {
    std::vector<std::string> out;
    for (Tag* t : tags)
        out.push_back(t->label);
    return out;
}

std::vector<std::string> ChildNames(Transform* parent) {
    std::vector<std::string> out;
    for (int i = 0; i < parent->childCount(); ++i)
        out.push_back(parent->GetChild(i)->gameObject()->name());
    return out;
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the registrations. The "Game" builder captures the fixture to
        // count its runs, so it must not be called once the fixture is gone.
        Runtime::Reset();
        builds = 0;
        SceneManager::RegisterScene("Game", [this] {
            ++builds;
            GameObject* root = GameObject::Create("board");
            root->AddComponent<Tag>("board");
            GameObject* hidden = GameObject::Create("hidden", root->transform());
            hidden->AddComponent<Tag>("hidden");
            hidden->SetActive(false);
        });
        SceneManager::RegisterScene("Home",
                                    [] { GameObject::Create("home")->AddComponent<Tag>("home"); });
    }
    void TearDown() override { Runtime::Reset(); }
    int builds = 0;
};
}  // namespace

TEST_F(SceneTest, FindObjectsOfTypeWalksTheActiveThenThePersistentScene) {
    SceneManager::LoadSceneImmediate("Game");
    GameObject* services = GameObject::Create("services");
    services->AddComponent<Tag>("services");
    // Moves the object to the persistent scene, which is why "services" is listed after "late"
    // although it was created first.
    Object::DontDestroyOnLoad(services);
    GameObject::Create("late")->AddComponent<Tag>("late");

    EXPECT_EQ(Labels(FindObjectsOfType<Tag>()),
              (std::vector<std::string>{"board", "late", "services"}));
    EXPECT_EQ(Labels(FindObjectsOfType<Tag>(true)),
              (std::vector<std::string>{"board", "hidden", "late", "services"}));
    EXPECT_EQ(FindObjectOfType<Tag>()->label, "board");
}

TEST_F(SceneTest, PersistentObjectsSurviveLoadsAndReloadsWithoutANewAwake) {
    SceneManager::LoadSceneImmediate("Game");
    GameObject* services = GameObject::Create("services");
    Tag* kept = services->AddComponent<Tag>("services");
    GameObject* child = GameObject::Create("child", services->transform());
    Object::DontDestroyOnLoad(child);  // a child keeps its whole root alive
    // The id is kept instead of the pointer, because the load destroys the object and the pointer
    // would dangle.
    int boardId = FindObjectOfType<Tag>()->GetInstanceID();

    SceneManager::LoadScene("Home");
    EXPECT_TRUE(Object::IsAlive(boardId)) << "a load waits for the end of the frame";
    Runtime::Step();
    EXPECT_FALSE(Object::IsAlive(boardId));
    EXPECT_EQ(Labels(FindObjectsOfType<Tag>()), (std::vector<std::string>{"home", "services"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Home");

    SceneManager::LoadSceneImmediate("Game");
    // Two builds by now, one for each immediate load of "Game"; the reload must add exactly one,
    // giving three.
    int firstBuild = builds;
    SceneManager::ReloadActiveScene();
    Runtime::Step();
    EXPECT_EQ(builds, firstBuild + 1);
    EXPECT_EQ(Labels(FindObjectsOfType<Tag>()), (std::vector<std::string>{"board", "services"}));
    EXPECT_EQ(kept->awakes, 1);
    EXPECT_EQ(services->scene(), SceneManager::PersistentScene());
    EXPECT_EQ(child->scene(), SceneManager::PersistentScene());
}

TEST_F(SceneTest, SiblingIndexAndChildOrder) {
    GameObject* parent = GameObject::Create("parent");
    for (const char* n : {"a", "b", "c", "d"})
        GameObject::Create(n, parent->transform());
    Transform* p = parent->transform();
    struct Move {
        const char* name;
        int index;  // -1: last sibling
        std::vector<std::string> after;
    };
    const Move moves[] = {
        {"a", 2, {"b", "c", "a", "d"}},  {"d", 0, {"d", "b", "c", "a"}},
        {"b", -1, {"d", "c", "a", "b"}}, {"c", 99, {"d", "a", "b", "c"}},  // clamped to the end
        {"c", -5, {"c", "d", "a", "b"}},                                   // clamped to the front
    };
    // The moves build on each other. The index counts after the child is taken out: "a" to 2 in
    // a,b,c,d leaves b,c,d and gives b,c,a,d.
    for (const Move& m : moves) {
        Transform* t = p->Find(m.name);
        ASSERT_NE(t, nullptr);
        if (m.index < 0 && m.index == -1)
            t->SetAsLastSibling();
        else
            t->SetSiblingIndex(m.index);
        EXPECT_EQ(ChildNames(p), m.after) << m.name << " to " << m.index;
    }
    EXPECT_EQ(p->Find("a")->GetSiblingIndex(), 2);

    // Re-parenting appends to the new parent's children and keeps the world position.
    GameObject* other = GameObject::Create("other");
    other->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    Transform* a = p->Find("a");
    a->SetPosition({3.0f, 4.0f, 0.0f});
    // The world x stays 3 under a parent at 10, so the local x becomes 3 - 10 = -7.
    a->SetParent(other->transform());
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"c", "d", "b"}));
    EXPECT_EQ(a->parent(), other->transform());
    EXPECT_FLOAT_EQ(a->position().x, 3.0f);
    EXPECT_FLOAT_EQ(a->localPosition().x, -7.0f);
    a->SetParent(p, false);
    EXPECT_FLOAT_EQ(a->localPosition().x, -7.0f) << "local values kept without worldPositionStays";
    // Coming back appends too: the order is now c, d, b, a, so "a" does not regain its old index
    // 2.
    EXPECT_EQ(a->GetSiblingIndex(), 3);
}

TEST_F(SceneTest, LoadingASceneFromOnDestroyDuringAnUnloadFinishes) {
    struct LoadsOnDestroy : Behaviour {
        void OnDestroy() override { SceneManager::LoadSceneImmediate("Home"); }
    };
    SceneManager::RegisterScene("Trap", [] {
        GameObject::Create("first")->AddComponent<Tag>("first");
        GameObject::Create("trap")->AddComponent<LoadsOnDestroy>();
    });
    SceneManager::LoadSceneImmediate("Trap");
    // Unloading "Trap" runs OnDestroy, which loads "Home" inside the load of "Game". The outer
    // load must still win.
    SceneManager::LoadSceneImmediate("Game");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
    EXPECT_EQ(Labels(FindObjectsOfType<Tag>()), (std::vector<std::string>{"board"}));
    // The two are the Tags of "board" and "hidden"; the count includes the inactive one, which the
    // label search above leaves out.
    EXPECT_EQ(Runtime::BehaviourCount(), 2) << "nothing of the scene loaded meanwhile is left over";
}
