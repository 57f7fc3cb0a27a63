// Lookup caches of BaseBehaviour and BaseConfig, SetActive helpers, Singleton.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/grid.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "flow/game.h"
#include "flow/player_secret.h"
#include "framework/base_config.h"
#include "framework/base_game_behaviour.h"
#include "framework/data.h"
#include "framework/singleton.h"
#include "level_data/game_config.h"

using Engine::GameObject;
using Tavo::BaseBehaviour;
using Tavo::BaseGameBehaviour;

namespace {
struct Host : BaseGameBehaviour {};
struct Part : Engine::Behaviour {};
struct Data {
    int id = 0;
};

// Each test starts from a reset runtime with one Host in the scene, and resets again so that
// shared caches and singletons do not leak into the next test.
class BaseBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override { Engine::Runtime::Reset(); }
    Host* host = nullptr;
};
}  // namespace

// Takes the three lookups through the same life: a miss, a Part added too late, a fresh cache, and
// a destroyed Part. A miss is cached like a hit, so code that looks something up before it exists
// keeps getting null until the cache is cleared.
TEST_F(BaseBehaviourTest, LookupsCacheTheirAnswerNothingIncluded) {
    struct Case {
        const char* name;
        std::function<Part*(Host*)> lookup;
        std::function<GameObject*(Host*)> placeFor;  // where the lookup would see a Part
    };
    const Case cases[] = {
        {"SingleGet", [](Host* h) { return h->SingleGet<Part>(); },
         [](Host* h) { return h->gameObject(); }},
        {"SingleGetChild", [](Host* h) { return h->SingleGetChild<Part>(); },
         [](Host* h) { return GameObject::Create("child", h->transform()); }},
        {"SingleFind", [](Host*) { return BaseBehaviour::SingleFind<Part>(); },
         [](Host*) { return GameObject::Create("elsewhere"); }},
    };
    for (const Case& c : cases) {
        Engine::Runtime::Reset();  // an empty scene and empty shared cache
        Host* h = GameObject::Create("host")->AddComponent<Host>();
        EXPECT_EQ(c.lookup(h), nullptr) << c.name;
        Part* part = c.placeFor(h)->AddComponent<Part>();
        EXPECT_EQ(c.lookup(h), nullptr) << c.name << ": the cached nothing stands";

        // Fresh caches (another behaviour on the same object) see it and keep it.
        BaseBehaviour::SingleClearFind();
        // SingleGet and SingleGetChild cache per behaviour, so a second Host starts empty;
        // SingleFind is static and shares its cache, which is why SingleClearFind is needed as
        // well.
        Host* fresh = h->gameObject()->AddComponent<Host>();
        EXPECT_EQ(c.lookup(fresh), part) << c.name;
        EXPECT_EQ(c.lookup(fresh), part) << c.name;

        // A destroyed Part is never handed out; the lookup runs again.
        Engine::Object::DestroyImmediate(part);
        EXPECT_EQ(c.lookup(fresh), nullptr) << c.name;
        Part* again = c.placeFor(h)->AddComponent<Part>();
        EXPECT_EQ(c.lookup(fresh), nullptr) << c.name << ": the new nothing is cached too";
        (void)again;
    }
}

TEST_F(BaseBehaviourTest, CreateCacheRunsTheFactoryOncePerKey) {
    int made = 0;
    // The counter also becomes the id of the new object, and its final value of 2 stands for one
    // run under the type's name and one under "other".
    auto factory = [&made] {
        ++made;
        return std::make_shared<Data>(Data{made});
    };
    Data* byType = host->SingleCreateIfNotExist<Data>("", factory);
    EXPECT_EQ(host->SingleCreateIfNotExist<Data>(factory), byType) << "both argument orders";
    EXPECT_EQ(host->GetSingleCreate<Data>(Tavo::TypeName<Data>()), byType)
        << "an empty name keys by the type's full name";
    Data* named = host->SingleCreateIfNotExist<Data>(factory, "other");
    EXPECT_NE(named, byType);
    EXPECT_EQ(made, 2);

    // Without a name this drops the entry keyed by the type alone, and "other" survives until it
    // is cleared by name.
    host->SingleClear<Data>();
    EXPECT_EQ(host->GetSingleCreate<Data>(), nullptr);
    EXPECT_EQ(host->GetSingleCreate<Data>("other"), named);
    host->SingleClear("other");
    EXPECT_EQ(host->GetSingleCreate<Data>("other"), nullptr);

    Data kept{7};
    // The object is a local variable, so the cache may refer to it but must not delete it. The key
    // is then taken, and the factory does not run for it.
    host->SetSingleCreateIfNotExist<Data>(&kept, "kept");
    EXPECT_EQ(host->SingleCreateIfNotExist<Data>("kept", factory), &kept);
    EXPECT_EQ(host->GetSingleCreate<Part>("kept"), nullptr) << "a different type answers null";
    host->SingleClearCreateIfNotExist();
    EXPECT_EQ(host->GetSingleCreate<Data>("kept"), nullptr);
    EXPECT_EQ(made, 2);
}

TEST_F(BaseBehaviourTest, CreatedSceneObjectIsMadeAgainOnceDestroyed) {
    // This factory returns a raw pointer, because the scene owns the component, unlike the
    // shared_ptr of plain data.
    auto factory = [this] {
        return GameObject::Create("made", host->transform())->AddComponent<Part>();
    };
    Part* first = host->SingleCreateIfNotExist<Part>(factory);
    EXPECT_EQ(host->SingleCreateIfNotExist<Part>(factory), first);
    // Destroying the object takes its Part along; the cache must notice that and answer null, so
    // that the next create call runs the factory again instead of returning a dead pointer.
    Engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(host->GetSingleCreate<Part>(), nullptr);
    Part* second = host->SingleCreateIfNotExist<Part>(factory);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(host->GetSingleCreate<Part>(), second);
}

TEST_F(BaseBehaviourTest, SetActiveHelpers) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Part* onB = b->AddComponent<Part>();
    host->SetActive(false);
    EXPECT_FALSE(host->gameObject()->activeSelf());
    host->SetActive(a, false);
    host->SetActive(onB, false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // The casts choose between the GameObject and Component overloads; a bare nullptr would be
    // ambiguous.
    host->SetActive(static_cast<GameObject*>(nullptr), true);  // nothing
    host->SetActive(static_cast<Engine::Component*>(nullptr), true);

    // The first argument is switched on or off by whether it equals the second: a stays off, b
    // comes on, and null is skipped.
    BaseGameBehaviour::SetActiveObjectIfMatch(a, b);
    BaseGameBehaviour::SetActiveObjectIfMatch(b, b);
    BaseGameBehaviour::SetActiveObjectIfMatch(nullptr, b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());

    a->AddComponent<Part>();
    // By now a is inactive and b active, so the default search finds one Part and passing true,
    // which includes inactive objects, finds both.
    EXPECT_EQ(BaseGameBehaviour::MultipleFind<Part>().size(), 1u);
    EXPECT_EQ(BaseGameBehaviour::MultipleFind<Part>(true).size(), 2u);
}

namespace {
// Replaces the asset write with a counter whose result the test can choose.
class Config : public Tavo::BaseConfig {
public:
    int saves = 0;
    bool saveWorks = true;

protected:
    bool SaveAsset() override {
        ++saves;
        return saveWorks;
    }
};
}  // namespace

TEST_F(BaseBehaviourTest, ConfigSavesOnlyInTheEditor) {
    Config config;
    config.SetDirtyAndSave();
    EXPECT_EQ(config.saves, 0);
    EXPECT_FALSE(config.IsDirty());

    Engine::Application::SetIsEditor(true);
    config.SetDirtyAndSave();
    EXPECT_EQ(config.saves, 1);
    EXPECT_FALSE(config.IsDirty());
    config.saveWorks = false;
    config.SetDirtyAndSave();
    EXPECT_TRUE(config.IsDirty()) << "a failed save leaves the asset marked changed";
}

namespace {
class Audio : public Tavo::Singleton<Audio> {};
}  // namespace

TEST_F(BaseBehaviourTest, SingletonCreatesOnceFindsExistingAndGoesQuietAtShutdown) {
    Audio* a = Audio::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "(singleton) " + Tavo::TypeName<Audio>());
    EXPECT_EQ(a->gameObject()->scene(), Engine::SceneManager::PersistentScene());
    EXPECT_EQ(Audio::instance(), a);

    Engine::Runtime::Reset();  // fresh process state: no instance
    // Placed before the first Instance call after the reset, since an earlier call would have
    // created one of its own.
    Audio* placed = GameObject::Create("placed")->AddComponent<Audio>();
    EXPECT_EQ(Audio::Instance(), placed) << "an existing one is found, not made";

    Engine::Runtime::Shutdown();
    EXPECT_TRUE(Audio::applicationIsQuitting);
    EXPECT_EQ(Audio::Instance(), nullptr) << "no new instance during shutdown";
}

TEST_F(BaseBehaviourTest, ShortcutsReachTheSharedObjects) {
    // This null is not kept, unlike the miss of SingleFind: the same call finds the board once it
    // exists.
    EXPECT_EQ(Host::Grid(), nullptr) << "no board yet";
    auto* grid = GameObject::Create("grid")->AddComponent<Tavo::Features::GamePlay::Grid>();
    EXPECT_EQ(Host::Grid(), grid);

    Tavo::GameConfig* config = Host::Config();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(Tavo::IDataExt::Config(), config);

    // The shortcuts of Host and IDataExt lead to the same pooled objects, so a change made through
    // one is seen through the others.
    Tavo::Game* game = Host::Game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Tavo::IDataExt::Game(), game);
    EXPECT_EQ(game, Tavo::Pool::Get<Tavo::Game>());
    Tavo::PlayerSecret* player = Host::PlayerData();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Tavo::IDataExt::PlayerData(), player);
    EXPECT_EQ(player, Tavo::Pool::Get<Tavo::PlayerSecret>());
}
