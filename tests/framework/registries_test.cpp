// Controllers and Pool: lookups by type, lazy records, and destroyed scene objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/controllers.h"
#include "framework/pool.h"

using Tavo::Controllers;
using Tavo::Pool;

namespace {
// Checks the two type-keyed registries, Pool and Controllers. Pool creates a plain record on the
// first Get and keeps it, but scene objects must be stored first and answer null once destroyed.
// Both registries are static, so the fixture resets the runtime around each case, and it collects
// log messages because refused values are reported there.
struct Record {
    int value = 5;
};
struct Screen : Engine::Behaviour {};
// No test registers this type, so it stands for a lookup that has no entry.
struct OtherScreen : Engine::Behaviour {};
struct Base : Engine::Behaviour {
    int x = 0;
};
// Its virtual destructor and data, listed first among Popup's bases, push Base away from the start
// of the object.
struct Filler {
    virtual ~Filler() = default;
    int pad[4] = {};
};
// A derived type whose Behaviour part is not at offset 0.
struct Popup : Filler, Base {};

class RegistriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(false);
        m_listener = Engine::Debug::AddListener(
            [this](Engine::LogType, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        Engine::Debug::RemoveListener(m_listener);
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    std::vector<std::string> logs;

private:
    int m_listener = 0;
};
}  // namespace

TEST_F(RegistriesTest, PoolGetOfAnUnsetRecordCreatesOneDefaultAndKeepsIt) {
    Record* first = Pool::Get<Record>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 5);
    // Changed from the default 5 so that a second Get returning a new record would be noticed.
    first->value = 9;
    EXPECT_EQ(Pool::Get<Record>(), first);
    EXPECT_EQ(Pool::Get<Record>()->value, 9);
    EXPECT_EQ(Pool::Get<Screen>(), nullptr) << "scene objects are never created by the Pool";

    auto fresh = Pool::GetCreate<Record>();
    EXPECT_NE(fresh.get(), first) << "GetCreate without a factory is a new, unstored record";
    // The factory serves GetCreate alone; the record already kept for Get stays the same object.
    Pool::SetCreate<Record>([] {
        auto r = std::make_shared<Record>();
        r->value = 42;
        return r;
    });
    EXPECT_EQ(Pool::GetCreate<Record>()->value, 42);
    EXPECT_EQ(Pool::Get<Record>(), first);
}

TEST_F(RegistriesTest, DestroyedSceneObjectsAnswerNull) {
    Engine::GameObject* o = Engine::GameObject::Create("screen");
    auto* screen = o->AddComponent<Screen>();
    Pool::Set(screen);
    Controllers::Add(screen);
    EXPECT_EQ(Pool::Get<Screen>(), screen);
    EXPECT_EQ(Controllers::Get<Screen>(), screen);
    // Takes effect at once, so no frame is stepped; from here the screen pointer dangles and must
    // not be used.
    Engine::Object::DestroyImmediate(o);
    EXPECT_EQ(Pool::Get<Screen>(), nullptr);
    EXPECT_EQ(Controllers::Get<Screen>(), nullptr);
}

TEST_F(RegistriesTest, NullsAreReportedAsErrors) {
    // The cast gives the null a type, from which the template picks its entry.
    Pool::Set(static_cast<Screen*>(nullptr));
    Controllers::Add(static_cast<Screen*>(nullptr));
    EXPECT_EQ(logs,
              (std::vector<std::string>{"Cannot set null object to Pool", "add null controller"}));
    EXPECT_EQ(Controllers::Get<Screen>(), nullptr);
    EXPECT_EQ(Controllers::Get<OtherScreen>(), nullptr);
}

TEST_F(RegistriesTest, PoolSetByRuntimeTypeFindsTheObjectAsWhatItIs) {
    Engine::GameObject* o = Engine::GameObject::Create("popup");
    Popup* popup = o->AddComponent<Popup>();
    Base* asBase = popup;
    // typeid of the dereferenced pointer gives the dynamic type Popup. Since Base is not at offset
    // 0, asBase holds a different address from popup, and Get must still return the exact Popup
    // pointer.
    Pool::Set(typeid(*asBase), asBase);
    ASSERT_EQ(Pool::Get<Popup>(), popup);
    EXPECT_EQ(Pool::Get<Base>(), nullptr) << "stored under its own type only";

    // The object is a Popup and not a Screen, so nothing is stored, and the single log entry below
    // comes from this call.
    Pool::Set(typeid(Screen), asBase);  // a wrong type is refused
    EXPECT_EQ(Pool::Get<Screen>(), nullptr);
    ASSERT_EQ(logs.size(), 1u);

    // A null object is stored under the runtime type: the entry answers null, even
    // for a plain record that Get would otherwise create.
    Pool::Set(typeid(Popup), static_cast<Base*>(nullptr));
    EXPECT_EQ(Pool::Get<Popup>(), nullptr);
    // Creates a live record first, so the next call has to replace an existing entry with null.
    Pool::Get<Record>()->value = 7;
    Pool::Set(typeid(Record), static_cast<Record*>(nullptr));
    // An entry set to null differs from an unset one: Get returns the null and does not create a
    // default.
    EXPECT_EQ(Pool::Get<Record>(), nullptr);
    EXPECT_EQ(logs.size(), 1u) << "storing null is no error";
}
