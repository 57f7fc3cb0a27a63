/*
 * Drives ObjectPool and Instantiate with one small template whose root component writes its
 * lifecycle calls to a shared log, so the tests can compare the order of calls as well as the
 * state left behind. An object goes from Spawn to Recycle and back to Spawn, and is followed by
 * pointer while it lives and by instance id once it may be gone. Destruction asked for with
 * Recycle or Clear is checked only after a frame has run. The log is global, so it is emptied
 * before each test and again wherever only later calls matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object_pool.h"
#include "engine/runtime.h"
#include "engine/scene.h"

using namespace Engine;

namespace {
std::vector<std::string> g_log;

// A pooled component that counts what happened to it.
struct Coin : Behaviour, IPoolable {
    int value = 0;
    int awakes = 0;
    int spawns = 0;
    void Awake() override {
        ++awakes;
        // The child count tells whether Awake ran before or after the template had finished adding
        // children.
        g_log.push_back("Awake children=" + std::to_string(transform()->childCount()));
    }
    void OnEnable() override { g_log.push_back("OnEnable"); }
    void OnDisable() override { g_log.push_back("OnDisable"); }
    void OnSpawned() override {
        ++spawns;
        g_log.push_back(std::string("OnSpawned active=") +
                        (gameObject()->activeInHierarchy() ? "1" : "0"));
    }
    void OnRecycled() override {
        // Clearing the value here lets a test tell a reset coin from one that was merely hidden.
        value = 0;
        g_log.push_back(std::string("OnRecycled active=") +
                        (gameObject()->activeInHierarchy() ? "1" : "0"));
    }
};

struct Sparkle : Component, IPoolable {
    int resets = 0;
    void OnRecycled() override { ++resets; }
};

// Coin is added before its child on purpose: an Awake run straight from AddComponent would log
// children=0 instead of 1.
const Prefab kCoin{"Coin", [](GameObject& root) {
                       root.AddComponent<Coin>();
                       GameObject::Create("sparkle", root.transform())->AddComponent<Sparkle>();
                   }};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        g_log.clear();
    }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(ObjectPoolTest, InstantiateAwakesOnceTheWholeTreeExists) {
    GameObject* parent = GameObject::Create("board");
    GameObject* coin = Instantiate(kCoin, parent->transform());
    EXPECT_EQ(coin->name(), "Coin");
    EXPECT_EQ(coin->transform()->parent(), parent->transform());
    // Instantiate bypasses the pool, so no OnSpawned entry follows.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Awake children=1", "OnEnable"}));
}

TEST_F(ObjectPoolTest, RecycleParksAndSpawnReusesTheSameObjectReset) {
    GameObject* board = GameObject::Create("board");
    GameObject* first = ObjectPool::Spawn(kCoin, board->transform());
    ASSERT_TRUE(first->activeInHierarchy());
    Coin* coin = first->GetComponent<Coin>();
    coin->value = 42;
    first->transform()->SetLocalPosition({1.0f, 2.0f, 0.0f});

    // Drops the entries of the first spawn, leaving just what Recycle causes.
    g_log.clear();
    ObjectPool::Recycle(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_NE(first->transform()->parent(), board->transform()) << "parked under the pool";
    EXPECT_EQ(ObjectPool::CountInactive(kCoin), 1);
    EXPECT_EQ(coin->value, 0);
    EXPECT_EQ(first->GetComponentInChildren<Sparkle>(true)->resets, 1) << "children reset too";
    // OnRecycled comes after the object is switched off, so code in it sees an inactive object.
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnDisable", "OnRecycled active=0"}));

    ObjectPool::Recycle(first);  // twice: still parked once
    EXPECT_EQ(ObjectPool::CountInactive(kCoin), 1);

    g_log.clear();
    GameObject* again = ObjectPool::Spawn(kCoin, board->transform());
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform()->parent(), board->transform());
    EXPECT_EQ(coin->awakes, 1) << "a reused object is not awoken again";
    // One spawn made the coin and the other reused it, while Awake ran for the first alone.
    EXPECT_EQ(coin->spawns, 2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnEnable", "OnSpawned active=1"}));
    EXPECT_EQ(ObjectPool::CountInactive(kCoin), 0);

    GameObject* second = ObjectPool::Spawn(kCoin);
    EXPECT_NE(second, first) << "an empty pool makes a new one";
}

TEST_F(ObjectPoolTest, SpawnInsideATemplateBuildCallsOnSpawnedAfterAwake) {
    // The spawn happens while Holder is still being built, when Awake has not run yet, so
    // OnSpawned has to be held back until Awake and OnEnable are done.
    const Prefab holder{"Holder",
                        [](GameObject& root) { ObjectPool::Spawn(kCoin, root.transform()); }};
    Instantiate(holder);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"Awake children=1", "OnEnable", "OnSpawned active=1"}));
}

TEST_F(ObjectPoolTest, TemplatesAreKeptApartByName) {
    const Prefab node{"Node", [](GameObject&) {}};
    GameObject* coin = ObjectPool::Spawn(kCoin);
    ObjectPool::Recycle(coin);
    // A coin is parked at this point, yet the count for another template name stays 0.
    EXPECT_EQ(ObjectPool::CountInactive(node), 0);
    GameObject* n = ObjectPool::Spawn(node);
    EXPECT_NE(n, coin);
    EXPECT_EQ(n->name(), "Node");
    EXPECT_EQ(ObjectPool::CountInactive(kCoin), 1);
}

TEST_F(ObjectPoolTest, ParkedObjectsDestroyedByASceneLoadAreDropped) {
    SceneManager::RegisterScene("level", [] {});
    SceneManager::LoadSceneImmediate("level");
    GameObject* coin = ObjectPool::Spawn(kCoin);
    // The id is taken while the coin lives, because the pointer must not be used after the scene
    // load destroys it.
    int id = coin->GetInstanceID();
    ObjectPool::Recycle(coin);
    ASSERT_EQ(ObjectPool::CountInactive(kCoin), 1);
    SceneManager::LoadSceneImmediate("level");
    EXPECT_FALSE(Object::IsAlive(id));
    EXPECT_EQ(ObjectPool::CountInactive(kCoin), 0);
    GameObject* fresh = ObjectPool::Spawn(kCoin);
    EXPECT_TRUE(fresh->activeInHierarchy());
    ObjectPool::Recycle(fresh);  // the pool's root is made again in the new scene
    EXPECT_EQ(ObjectPool::CountInactive(kCoin), 1);
}

TEST_F(ObjectPoolTest, ObjectsThePoolDidNotMakeAreDestroyedOnRecycle) {
    GameObject* stray = GameObject::Create("stray");
    int id = stray->GetInstanceID();
    ObjectPool::Recycle(stray);
    // Destruction waits for the end of a frame, so the stray is still alive until this step.
    Runtime::Step();
    EXPECT_FALSE(Object::IsAlive(id));
    // A template made on the spot with the stray's name is enough to ask whether it was parked
    // under that name.
    EXPECT_EQ(ObjectPool::CountInactive(Prefab{"stray", {}}), 0);
}

TEST_F(ObjectPoolTest, ClearDestroysParkedObjectsButKeepsSpawnedOnesRecyclable) {
    GameObject* parked = ObjectPool::Spawn(kCoin);
    GameObject* out = ObjectPool::Spawn(kCoin);
    ObjectPool::Recycle(parked);
    int parkedId = parked->GetInstanceID();
    ObjectPool::Clear();
    Runtime::Step();
    EXPECT_FALSE(Object::IsAlive(parkedId));
    EXPECT_EQ(ObjectPool::CountInactive(kCoin), 0);
    // This coin was out when the pool was cleared, and it must still be parked rather than
    // destroyed like a stray.
    ObjectPool::Recycle(out);
    EXPECT_TRUE(Object::IsAlive(out->GetInstanceID()));
    EXPECT_EQ(ObjectPool::CountInactive(kCoin), 1);
    EXPECT_EQ(ObjectPool::Spawn(kCoin), out);
}
