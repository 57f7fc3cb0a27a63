/*
 * Checks when the engine calls a behaviour's hooks as objects are created, switched on and off,
 * destroyed, loaded as a scene or moved in the tree. Most tests attach recorders that append their
 * hook calls to one shared log, which the fixture clears before each test, and then compare the
 * log in full, so an extra call fails as surely as a missing one. Some hooks run at once inside
 * the call that causes them, others wait for the next Step; the tests clear the log between steps
 * to tell these apart.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/tween.h"

using namespace Engine;

namespace {
std::vector<std::string> g_calls;

// Logs each hook it overrides as "tag.Hook", so that calls from several objects can be told apart
// in one log.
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
        Runtime::Reset();
        g_calls.clear();
    }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(LifecycleTest, HooksFollowActiveInHierarchy) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Recorder>("c");
    // Both hooks have run before AddComponent returned, without any Step; Start is left for the
    // next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));

    g_calls.clear();
    Runtime::Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Start", "c.Update"}));

    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the object's own switch and stays on; only activeInHierarchy takes the parents
    // into account.
    EXPECT_TRUE(child->activeSelf());
    Runtime::Step();
    // The one entry comes from SetActive itself. The Step after it adds nothing, as Update skips
    // hidden objects.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));

    g_calls.clear();
    parent->SetActive(true);
    Object::Destroy(parent);
    Runtime::Step();
    // Awake and Start are not repeated on the second activation. The destroy waits for the end of
    // the frame, so one more Update runs, and destroying the parent takes the child along, with
    // OnDisable before OnDestroy.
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
    // -1 would mean that Awake never ran, and 0 that it ran inside AddComponent, before the two
    // children were made.
    EXPECT_EQ(seenChildren, 2);
}

TEST_F(LifecycleTest, AwakeOnceWhenFirstActiveAndStartBeforeTheFirstUpdate) {
    GameObject* go = GameObject::Create("late");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>("r");
    Runtime::Step();
    EXPECT_TRUE(g_calls.empty()) << "nothing runs on an object that was never active";

    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    go->SetActive(false);
    go->SetActive(true);
    Runtime::RunFrames(2);
    // Switching off and on calls the enable hooks at once, but Start still comes only once, in the
    // first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Start", "r.Update",
                                                 "r.Update"}));

    // Disabled before its first frame: Start waits until the behaviour is enabled.
    g_calls.clear();
    auto* other = GameObject::Create("other")->AddComponent<Recorder>("o");
    other->SetEnabled(false);
    Runtime::Step();
    other->SetEnabled(true);
    Runtime::Step();
    // The first Step holds only r.Update. In the second, o.Start comes before r.Update as well:
    // pending Starts run ahead of the frame's Updates, not just ahead of the object's own.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.OnDisable", "r.Update",
                                                 "o.OnEnable", "o.Start", "r.Update", "o.Update"}));
    (void)r;
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        int frames = 0;
        void Update() override {
            // The counter limits this to one spawn, so the second frame adds no further object to
            // the log.
            if (frames++ == 0) GameObject::Create("spawned")->AddComponent<Recorder>("s");
        }
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Runtime::Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Awake", "s.OnEnable"}))
        << "no Start, Update or LateUpdate in the frame it was made";
    Runtime::Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.Update"}));
}

TEST_F(LifecycleTest, DeferredDestroyEndsTheFrameAndDelayedDestroyWaitsScaledTime) {
    GameObject* now = GameObject::Create("now");
    now->AddComponent<Recorder>("now");
    GameObject* later = GameObject::Create("later");
    later->AddComponent<Recorder>("later");
    Runtime::Step();
    g_calls.clear();

    // The ids are taken while the objects exist: after the destroy the pointers must not be used,
    // but an id can still be asked about.
    int nowId = now->GetInstanceID();
    int laterId = later->GetInstanceID();
    Object::Destroy(now);
    Object::Destroy(later, 0.5f);
    EXPECT_TRUE(Object::IsAlive(nowId)) << "destroy waits for the end of the frame";
    EXPECT_TRUE(now->isDestroyPending());
    Runtime::Step();
    EXPECT_FALSE(Object::IsAlive(nowId));
    // An object waiting to be destroyed still gets its Update in that frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"now.Update", "later.Update", "now.OnDisable",
                                                 "now.OnDestroy"}));
    // 0.5 s from the request is frame 30 at 60 fps (one has passed already).
    Runtime::RunFrames(28);
    // 29 frames have passed since the request, about 0.483 s, so the delay is not yet over.
    EXPECT_TRUE(Object::IsAlive(laterId));
    Runtime::Step();
    EXPECT_FALSE(Object::IsAlive(laterId));
}

TEST_F(LifecycleTest, ObjectsDestroyedFromOnDestroyGoInTheSameFrame) {
    struct Chain : Behaviour {
        GameObject* next = nullptr;
        void OnDestroy() override {
            // This request arrives while the end-of-frame destruction is already under way, so
            // that pass has to pick up new entries until none are left.
            if (next) Object::Destroy(next);
        }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<Chain>()->next = b;
    int bId = b->GetInstanceID();
    Runtime::Step();
    Object::Destroy(a);
    Runtime::Step();
    EXPECT_FALSE(Object::IsAlive(bId));
}

TEST_F(LifecycleTest, ComponentsByTypeAlsoInChildrenAndInactive) {
    // A plain Component without hooks, which the lookups must find by its type all the same.
    struct Marker : Component {
        explicit Marker(int i) : id(i) {}
        int id;
    };
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* a1 = GameObject::Create("a1", a->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    // Added in an order unlike that of the tree. The ids number the places in the tree, so 0, 1,
    // 2, 3, 4 can only come from walking it, not from the order of creation.
    a1->AddComponent<Marker>(2);
    a->AddComponent<Marker>(1);
    b->AddComponent<Marker>(3);
    root->AddComponent<Marker>(0);
    b->AddComponent<Marker>(4);
    a->SetActive(false);

    auto ids = [](const std::vector<Marker*>& found) {
        std::vector<int> out;
        for (Marker* m : found)
            out.push_back(m->id);
        return out;
    };
    // Depth first, self before children, components in the order they were added.
    EXPECT_EQ(ids(root->GetComponentsInChildren<Marker>(true)), (std::vector<int>{0, 1, 2, 3, 4}));
    // Switching off `a` hides `a1` below it too, so ids 1 and 2 drop out unless inactive objects
    // are asked for.
    EXPECT_EQ(ids(root->GetComponentsInChildren<Marker>()), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(true)->id, 1);
    EXPECT_EQ(b->GetComponent<Marker>()->id, 3);
    EXPECT_EQ(ids(b->GetComponents<Marker>()), (std::vector<int>{3, 4}));
    // The search starts at the object itself, so it finds a1's own marker, 2, and not the one on
    // its parent, even though a1 is inactive here.
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, 2);
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), nullptr);
}

TEST(EngineExitTest, ExitingWithLiveObjectsRoutinesAndTweensIsClean) {
    // Tools may exit without tearing the scene down; engine state must outlive them.
    struct Spinner : Behaviour {
        // Never finishes, so the routine is certainly still suspended when the process exits. It
        // is static and so holds no pointer to the behaviour.
        static Routine Spin() {
            for (;;)
                co_await NextFrame();
        }
        void Start() override { StartCoroutine(Spin()); }
    };
    // The block runs in a process of its own, so the exit does not end the test program. std::exit
    // still destroys static objects, and a crash while doing so would change the exit code.
    EXPECT_EXIT(
        {
            GameObject* go = GameObject::Create("left behind");
            go->AddComponent<Spinner>();
            DOMoveX(go->transform(), 1.0f, 1.0f);
            Runtime::Step();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LifecycleTest, AwakeThatBuildsATemplateDoesNotAwakeTheRestOfTheSceneEarly) {
    struct Builder : Behaviour {
        void Awake() override {
            g_calls.push_back("builder.Awake begins");
            // Opened inside the batch of the scene load. When it closes at the end of Awake it may
            // release only what was made within it; "later" belongs to the outer batch and has to
            // wait.
            ActivationBatch inner;  // as a template instantiation does
            GameObject::Create("made")->AddComponent<Recorder>("made");
            g_calls.push_back("builder.Awake builds");
        }
    };
    SceneManager::RegisterScene("s", [] {
        GameObject::Create("builder")->AddComponent<Builder>();
        GameObject::Create("later")->AddComponent<Recorder>("later");
    });
    SceneManager::LoadSceneImmediate("s");
    // "made" wakes after "builder.Awake builds", when the inner batch closes, and still before
    // "later".
    std::vector<std::string> expected = {"builder.Awake begins", "builder.Awake builds",
                                         "made.Awake",           "made.OnEnable",
                                         "later.Awake",          "later.OnEnable"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, DeactivationReachesEveryChildEvenIfOneMovesAwayInOnDisable) {
    // A child that leaves its parent when hidden (as pooled objects do).
    struct LeavesWhenHidden : Behaviour {
        Transform* elsewhere = nullptr;
        // This changes the parent's list of children while the parent is walking it. The next
        // child moves up into the free place, so a walk by index over the live list would skip it.
        void OnDisable() override { transform()->SetParent(elsewhere); }
    };
    GameObject* parking = GameObject::Create("parking");
    GameObject* parent = GameObject::Create("parent");
    GameObject* leaver = GameObject::Create("leaver", parent->transform());
    leaver->AddComponent<LeavesWhenHidden>()->elsewhere = parking->transform();
    // Created after the leaver, so it is the child that would be missed.
    GameObject* stayer = GameObject::Create("stayer", parent->transform());
    stayer->AddComponent<Recorder>("stayer");
    Runtime::Step();
    g_calls.clear();

    parent->SetActive(false);
    EXPECT_EQ(leaver->transform()->parent(), parking->transform());
    EXPECT_FALSE(stayer->activeInHierarchy());
    // A stayer that had been skipped would still be updated in this frame and show up in the log.
    Runtime::Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"stayer.OnDisable"})) << "no Update while hidden";
}
