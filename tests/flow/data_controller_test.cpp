// The player record's life: first run, loading, saving once per frame, pause and
// quit, the debug reset, unreadable stored records, and the stored JSON shape.
#include "flow/data_controller.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "flow/storage/security_player_prefs.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/observer.h"
#include "framework/pool.h"
#include "services/services_controller.h"
#include "support/data_folder_test.h"
#include "support/test_env.h"

using namespace Tavo;
using Engine::PlayerPrefs;

namespace {

// Counts how often a save writes it: its one property is read once per write.
struct WriteCounter {
    // The count is static so that it covers every instance, the one registered for saving as well
    // as one made by loading.
    static inline int writes = 0;
    int Count() const { return ++writes; }
    static void DescribeJson(Engine::Json::Shape<WriteCounter>& s) {
        s.Property("count", &WriteCounter::Count);
    }
};

// A participant after the data controller: it must get its awake whatever happens
// to the data controller's.
struct AwakeCounter : Engine::Behaviour, IEventAwake {
    // Static, so a test can read the count without finding the component in the scene.
    static inline int awakes = 0;
    bool IsActive() const override { return gameObject()->activeSelf(); }
    void BehaviourAwake() override { ++awakes; }
};

// Kept outside the fixture because the observer is registered as a plain function, which has no
// test object to reach.
int g_shuffleNotifications = 0;
void OnShuffleChange() {
    ++g_shuffleNotifications;
}

// A test plays one or more runs over the same data folder. StoreRecordText lays down what an
// earlier run would have left, StartRun builds the scene and loads it, EndRun quits, and
// StoredRecord reads the result back. Logged errors are collected on the way, since several tests
// check what the player or a maintainer is told.
class DataControllerTest : public TestSupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        m_listener = Engine::Debug::AddListener([this](Engine::LogType type, const std::string& m) {
            if (type == Engine::LogType::Error) errors.push_back(m);
        });
        // These counters are static or global and would otherwise carry over from the test before.
        WriteCounter::writes = 0;
        AwakeCounter::awakes = 0;
        g_shuffleNotifications = 0;
    }
    void TearDown() override {
        // The listener goes first, so whatever the base class logs while tearing down no longer
        // reaches this fixture.
        Engine::Debug::RemoveListener(m_listener);
        DataFolderTest::TearDown();
    }

    // Starts a run: the scene with its data controller, awake and started.
    DataController* StartRun() {
        // The creation order is part of the setup: the services exist before the data controller,
        // and the AwakeCounter comes after it to show that a failed load does not stop later
        // participants.
        StartScene("DataTest", [] {
            Engine::GameObject* root = Engine::GameObject::Create("EventController");
            root->AddComponent<EventController>();
            Engine::GameObject::Create("ServicesController", root->transform())
                ->AddComponent<ServicesController>();
            Engine::GameObject::Create("DataController", root->transform())
                ->AddComponent<DataController>();
            Engine::GameObject::Create("After", root->transform())->AddComponent<AwakeCounter>();
        });
        return Controllers::Get<DataController>();
    }
    // What a run wrote, read back as the next process would see it.
    nlohmann::ordered_json StoredRecord() {
        // Closing first makes the read come from the stored file and not from values still held in
        // memory. It can also happen in the middle of a run, and the next save then has to open
        // the store again.
        PlayerPrefs::Close();
        std::string text = SecurityPlayerPrefs::GetString("PlayerData");
        // Nothing stored gives a null value, which tests check with is_null. The ordered type
        // keeps the keys as they stand in the text, which the key order test relies on.
        return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json::parse(text);
    }
    void StoreRecordText(const std::string& text) {
        SecurityPlayerPrefs::SetString("PlayerData", text);
        // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
        // goes on.
        ASSERT_TRUE(PlayerPrefs::Save());
        // The store is closed so that the next StartRun has to open and read it like a new
        // process.
        PlayerPrefs::Close();
    }

    int ErrorsContaining(const std::string& text) const {
        int n = 0;
        for (const std::string& e : errors)
            n += e.find(text) != std::string::npos;
        return n;
    }
    // The backup key an error line names in its quotes.
    static std::string QuotedKey(const std::string& line) {
        auto open = line.find('"');
        // In the text x "ab" y the quotes are at 2 and 5, so the key has 5 - 2 - 1 = 2 characters.
        // Without a quote, open is npos and open + 1 wraps round to 0; the second search then
        // finds nothing either, and the result is empty.
        auto close = line.find('"', open + 1);
        return close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
    }

    std::vector<std::string> errors;
    int m_listener = 0;
};

}  // namespace

TEST_F(DataControllerTest, FirstRunStartsFromTheDefaultsAndQuitSavesThem) {
    DataController* data = StartRun();
    ASSERT_NE(data, nullptr);
    PlayerSecret* record = Pool::Get<PlayerSecret>();
    // The pool and the controller must hand out the same object, or changes made through one would
    // be missing from what the other saves.
    ASSERT_EQ(record, data->playerSecret());
    EXPECT_EQ(record->session, 1);
    EXPECT_TRUE(record->IsFirstTime());
    EXPECT_EQ(record->level, 1);
    EXPECT_EQ(record->GetHelperRainbowBlockAmount(), 2);
    EXPECT_EQ(record->GetHelperShuffleAmount(), 2);
    EXPECT_EQ(record->GetCurrencyData().numberCoin, 0);
    EXPECT_EQ(record->lastVersion, Engine::Application::version());
    EXPECT_TRUE(StoredRecord().is_null());  // nothing is written before a save point

    // Quitting is the first save point this run reaches, so the record below comes from it alone.
    EndRun();
    auto stored = StoredRecord();
    EXPECT_EQ(stored["session"], 1);
    // A start time beyond the Unix epoch shows that the clock was written and not the initial
    // zero. Such tick counts need 64 bits.
    EXPECT_GT(stored["startTickPlayTime"].get<std::int64_t>(), DateTime::UnixEpochTicks);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DataControllerTest, ProgressOfOneRunIsWhereTheNextRunStarts) {
    StartRun();
    Pool::Get<PlayerSecret>()->AddLevel();  // what a won level does before "SAVE_DATA"
    Pool::Get<PlayerSecret>()->GetCurrencyData().CollectCurrency(
        40, Features::Common::CurrencyType::Coin, false);
    EventController::RaiseEvent(EventList::SAVE_DATA);
    Engine::Runtime::Step();
    // The process dies without quitting: only what the frame's save wrote counts.
    Engine::Runtime::Reset();
    // The path is set again after the Reset, so that the second run looks in the same folder.
    Engine::Application::SetPersistentDataPath(m_dir.str());

    StartRun();
    PlayerSecret* record = Pool::Get<PlayerSecret>();
    EXPECT_EQ(record->level, 2);
    // Each start adds one to the stored session, so the second run counts 2, and the first-time
    // flag is gone.
    EXPECT_EQ(record->session, 2);
    EXPECT_FALSE(record->IsFirstTime());
    EXPECT_EQ(record->GetCurrencyData().numberCoin, 40);
}

TEST_F(DataControllerTest, TenSaveRequestsInOneFrameWriteOnce) {
    DataController* data = StartRun();
    // An object registered here is written along with the player record, so its count tells how
    // many saves really took place.
    data->SetAutoSaveObject("Counter", std::make_shared<WriteCounter>());
    for (int i = 0; i < 10; ++i)
        EventController::RaiseEvent(EventList::SAVE_DATA);
    EXPECT_EQ(WriteCounter::writes, 0);  // not before the end of the frame
    // The requests only mark that a save is due. The frame carries it out once and clears the
    // mark.
    Engine::Runtime::Step();
    EXPECT_EQ(WriteCounter::writes, 1);
    EXPECT_FALSE(data->isNeedSaveData());
    // Idle frames must not write again, which they would if the mark were still set.
    Engine::Runtime::RunFrames(3);
    EXPECT_EQ(WriteCounter::writes, 1);
    EXPECT_EQ(StoredRecord()["session"], 1);
    // Count() adds one itself, so 2 means the single write so far plus this call.
    EXPECT_EQ(data->LoadData<WriteCounter>("Counter").Count(), 2);  // it was stored too
}

TEST_F(DataControllerTest, PauseSavesAtOnceAndResumeDoesNot) {
    DataController* data = StartRun();
    data->SetAutoSaveObject("Counter", std::make_shared<WriteCounter>());
    // There is no Step before the check: the pause has to write within the call, because the
    // process may not get another frame.
    Engine::Runtime::SetApplicationPaused(true);
    EXPECT_EQ(WriteCounter::writes, 1);
    Engine::Runtime::SetApplicationPaused(false);
    Engine::Runtime::Step();
    EXPECT_EQ(WriteCounter::writes, 1);
}

TEST_F(DataControllerTest, DebugResetStopsEverySaveIncludingQuit) {
    DataController* data = StartRun();
    data->SetAutoSaveObject("Counter", std::make_shared<WriteCounter>());
    // From here on the three ways to save are tried in turn, by request, by pause and by quit, and
    // none may write, or the data just reset would come back.
    Pool::Get<Game>()->isDebugReset = true;
    EventController::RaiseEvent(EventList::SAVE_DATA);
    Engine::Runtime::Step();
    Engine::Runtime::SetApplicationPaused(true);
    EndRun();
    EXPECT_EQ(WriteCounter::writes, 0);
    EXPECT_TRUE(StoredRecord().is_null());
}

TEST_F(DataControllerTest, StoredRecordsFillMissingKeysWithDefaults) {
    // An older record: no booster counts, coins only in the legacy "gold".
    StoreRecordText(R"({"session":4,"gold":120,"level":9,"unknownKey":[1,2]})");
    StartRun();
    PlayerSecret* record = Pool::Get<PlayerSecret>();
    // The stored 4 plus this start.
    EXPECT_EQ(record->session, 5);
    EXPECT_EQ(record->level, 9);
    EXPECT_EQ(record->GetHelperShuffleAmount(), 2);
    EXPECT_EQ(record->GetHelperRainbowBlockAmount(), 2);
    // The coins were missing and so began at zero, which lets the old gold of 120 fill them. The
    // unknown key is passed over without an error.
    EXPECT_EQ(record->GetCurrencyData().numberCoin, 120);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DataControllerTest, PropertyKeysGoThroughTheirSettersWhenLoading) {
    // The observer is added before the run starts, because the notification it waits for is sent
    // during loading.
    Observer::AddObserver(EventList::GamePlay::HELPER_SHUFFLE_CHANGE,
                          CallbackObserverVoid(&OnShuffleChange));
    StoreRecordText(
        R"({"session":3,"helperShuffleAmount":7,"HelperShuffleAmount":5,"IsFirstTime":true})");
    StartRun();
    PlayerSecret* record = Pool::Get<PlayerSecret>();
    EXPECT_EQ(record->GetHelperShuffleAmount(), 5);  // keys apply in text order
    // The lower-case key sets the field to 7 silently. Only the capitalised key goes through the
    // setter, which stores 5 and announces it, hence one notification and not two.
    EXPECT_EQ(g_shuffleNotifications, 1);
    EXPECT_FALSE(record->IsFirstTime());  // read-only keys are ignored
    record->SetHelperShuffleAmount(5);    // unchanged, still announced
    EXPECT_EQ(g_shuffleNotifications, 2);
}

TEST_F(DataControllerTest, UnreadableStoredRecordsAreKeptAsideAndTheRunStartsFresh) {
    struct Damage {
        const char* name;
        // The physical key is the row's real name in the store. Cases that write through
        // SecurityPlayerPrefs leave a value that decrypts well but holds the wrong content; those
        // that use the key damage the stored row itself.
        std::function<void(const std::string& physicalKey)> apply;
    };
    const std::vector<Damage> damages = {
        {"malformed JSON",
         [](const std::string&) { SecurityPlayerPrefs::SetString("PlayerData", "{\"level\":"); }},
        {"JSON of the wrong kind",
         [](const std::string&) { SecurityPlayerPrefs::SetString("PlayerData", "[3]"); }},
        {"not Base64", [](const std::string& k) { PlayerPrefs::SetString(k, "%%%"); }},
        {"a decryptable value that is no player record",
         [](const std::string&) { SecurityPlayerPrefs::SetString("PlayerData", "{\"foo\":1}"); }},
        {"a decryptable null",
         [](const std::string&) { SecurityPlayerPrefs::SetString("PlayerData", "null"); }},
        {"nesting too deep to read safely",
         [](const std::string&) {
             // A parser that calls itself for each bracket would run out of stack at 100000
             // levels, so the depth has to be limited before or during parsing.
             SecurityPlayerPrefs::SetString("PlayerData", "{\"level\":" + std::string(100000, '[') +
                                                              std::string(100000, ']') +
                                                              ",\"session\":3}");
         }},
        {"a row of the wrong value kind", [](const std::string& k) { PlayerPrefs::SetInt(k, 5); }},
        {"integrity suffix mismatch",
         [](const std::string& k) {
             std::string v = PlayerPrefs::GetString(k);
             // Whatever the character was, it becomes a different Base64 letter. The text can
             // still be decoded, and only the integrity check can notice the change.
             v[3] = v[3] == 'A' ? 'B' : 'A';
             PlayerPrefs::SetString(k, v);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each case starts from a good record at level 30, so reading level 1 afterwards shows
        // that nothing of the damaged one was used.
        StoreRecordText(R"({"level":30,"session":8})");
        std::string physical = SecurityPlayerPrefs::PhysicalKey("PlayerData");
        damage.apply(physical);
        ASSERT_TRUE(PlayerPrefs::Save());
        // The raw row is kept for comparison, as the backup must hold exactly this text. One case
        // leaves an integer in the row and not a string.
        std::string damaged = PlayerPrefs::StoredText(physical).value_or("");
        PlayerPrefs::Close();
        // Only what the coming start logs should count towards the single error expected below.
        errors.clear();

        StartRun();
        EXPECT_EQ(Pool::Get<PlayerSecret>()->level, 1);
        ASSERT_EQ(errors.size(), 1u);
        auto open = errors[0].find('"');
        auto close = errors[0].find('"', open + 1);
        // A missing quote would make the substr below meaningless, so the case ends here and shows
        // the error line.
        ASSERT_NE(close, std::string::npos) << errors[0];
        std::string backupKey = errors[0].substr(open + 1, close - open - 1);
        EXPECT_EQ(backupKey.rfind("PlayerData.unreadable-", 0), 0u) << backupKey;

        EndRun();  // the quit save writes a fresh record over the damaged one
        PlayerPrefs::Close();
        EXPECT_EQ(PlayerPrefs::GetString(backupKey), damaged);
        EXPECT_EQ(StoredRecord()["level"], 1);
        // Clears the secure entries, so that the next kind of damage does not meet this one's
        // record.
        SecurityPlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        EndRun();
    }
}

TEST_F(DataControllerTest, SavedRecordHasTheDeclaredKeysInOrder) {
    StartRun();
    Pool::Get<PlayerSecret>()->AddUserVersion("0.1.0", "2", false);
    Pool::Get<PlayerSecret>()->AddUserVersion("0.1.0", "3", false);  // first one stays
    EndRun();
    auto stored = StoredRecord();
    std::vector<std::string> keys;
    for (auto& [key, value] : stored.items())
        keys.push_back(key);
    // Plain fields come first and the capitalised properties after them. Loading applies keys in
    // text order, so for pairs such as helperShuffleAmount and HelperShuffleAmount the property's
    // setter has the last word. A changed order or name would alter how stored records are read.
    const std::vector<std::string> expected = {"lastTickPlayTime",
                                               "startTickPlayTime",
                                               "lastVersion",
                                               "session",
                                               "isNoAds",
                                               "gold",
                                               "level",
                                               "levelTracking",
                                               "levelFirstTime",
                                               "countPlayLevel",
                                               "sessionStartLevel",
                                               "dictUserVersion",
                                               "helperRainbowBlockAmount",
                                               "helperShuffleAmount",
                                               "IsFirstTime",
                                               "LevelSessionCount",
                                               "IapShopData",
                                               "CurrencyData",
                                               "IsServiceNoAds",
                                               "Gold",
                                               "HelperRainbowBlockAmount",
                                               "HelperShuffleAmount"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(stored["dictUserVersion"], nlohmann::ordered_json({{"0.1.0", "2"}}));
    EXPECT_EQ(stored["CurrencyData"],
              nlohmann::ordered_json({{"numberCoin", 0}, {"numberGem", 0}}));
    EXPECT_TRUE(stored["IapShopData"]["lastTimeClaimedRewardPack"].is_string());
    EXPECT_EQ(stored["lastVersion"], Engine::Application::version());
}

TEST(PlayerSecretTest, SaveTimesOnlyMoveForward) {
    PlayerSecret record;
    std::int64_t future = DateTime::Now().Ticks() + TimeSpan(365, 0, 0, 0).Ticks();
    record.startTickPlayTime = future;  // saved while the clock was a year ahead
    // Saving moves the old start time into lastTickPlayTime and then sets the start to the
    // present, unless that would take it back. Here the start is a year ahead, so both end up at
    // that future time.
    record.SaveLastPlayTime();
    EXPECT_EQ(record.lastTickPlayTime, future);
    EXPECT_EQ(record.startTickPlayTime, future);
    EXPECT_EQ(record.GetLastPlayDateTime().Ticks(), future);

    PlayerSecret fresh;
    DateTime before = DateTime::Now();
    EXPECT_GE(fresh.GetLastPlayDateTime(), before);  // never saved: now
    fresh.SaveLastPlayTime();
    // The start time was still zero, and that zero is what moves into the last play time; only the
    // start takes the present time.
    EXPECT_EQ(fresh.lastTickPlayTime, 0);
    EXPECT_GE(fresh.startTickPlayTime, before.Ticks());
}

TEST(PlayerSecretTest, CurrencyIsSeededFromGoldWhileItsCoinsAreZero) {
    PlayerSecret record;
    record.gold = 50;
    // The seeding happens inside GetCurrencyData on each call that finds no coins, not once at
    // loading, so even a plain read can change the record.
    EXPECT_EQ(record.GetCurrencyData().numberCoin, 50);
    record.GetCurrencyData().ConsumeCurrency(50, Features::Common::CurrencyType::Coin);
    EXPECT_EQ(record.GetCurrencyData().numberCoin, 50);  // back to 0, so seeded again
    // The value 7 stands for a currency the code does not know. It has nothing left and is not
    // enough even for a price of 0, while a known currency with a balance of 0 is.
    EXPECT_EQ(record.GetCurrencyData().GetRemainingCurrency(
                  static_cast<Features::Common::CurrencyType>(7)),
              0);
    EXPECT_TRUE(record.GetCurrencyData().IsEnoughCurrency(0, Features::Common::CurrencyType::Gem));
    EXPECT_FALSE(record.GetCurrencyData().IsEnoughCurrency(
        0, static_cast<Features::Common::CurrencyType>(7)));
}

TEST_F(DataControllerTest, BackupsOfUnreadableRecordsNeverReplaceEachOther) {
    std::vector<std::string> keys;
    for (const char* text : {"[1]", "[2]"}) {
        StoreRecordText(text);
        errors.clear();
        StartRun();
        // This also guards the errors[0] below, which would be out of range if nothing had been
        // logged.
        ASSERT_EQ(errors.size(), 1u);
        keys.push_back(QuotedKey(errors[0]));
        EndRun();
    }
    // The two backups are made within moments of each other, so their keys must differ even when
    // the time hardly does.
    ASSERT_NE(keys[0], keys[1]);
    PlayerPrefs::Close();
    for (const std::string& key : keys)
        EXPECT_FALSE(PlayerPrefs::GetString(key).empty()) << key;
}

// The store cannot be opened at start (here its folder is unusable; a lock held by
// another program or a full disk do the same): play goes on in memory, nothing is
// written, and once it opens the stored progress is read before anything is saved.
TEST_F(DataControllerTest, AStoreThatOpensLateIsReadBeforeItIsWritten) {
    StoreRecordText(R"({"level":30,"session":8,"gold":55})");
    namespace fs = std::filesystem;
    fs::path saved = m_dir.path() / "saved";
    fs::path data = m_dir.path() / "data";
    fs::create_directory(saved);
    // The prefix match takes along files whose names merely begin with the store's, such as its
    // journal, so that the store is moved as a whole.
    for (const auto& entry : fs::directory_iterator(m_dir.path()))
        if (entry.path().filename().string().rfind(PlayerPrefs::kFileName, 0) == 0)
            fs::rename(entry.path(), saved / entry.path().filename());
    { std::ofstream(data) << "not a folder"; }
    // The path now names a regular file, so nothing can be opened or created beneath it until the
    // test puts the real folder there.
    Engine::Application::SetPersistentDataPath(data.string());

    StartRun();
    EXPECT_EQ(AwakeCounter::awakes, 1);
    EXPECT_EQ(Pool::Get<PlayerSecret>()->level, 1);
    EXPECT_EQ(ErrorsContaining("cannot be read yet"), 1) << testing::PrintToString(errors);
    // This raises the level in memory to 2, which the stored level 30 has to replace later on.
    Pool::Get<PlayerSecret>()->AddLevel();
    EventController::RaiseEvent(EventList::SAVE_DATA);
    Engine::Runtime::Step();  // still unavailable: nothing written, play goes on

    // The saved folder takes over the very path the run was given, so the store can be opened
    // without telling the run anything new.
    fs::remove(data);
    fs::rename(saved, data);
    // The request to save is what makes the controller try the store again. It must read first;
    // writing first would replace level 30 with the 2 from memory.
    EventController::RaiseEvent(EventList::SAVE_DATA);
    Engine::Runtime::Step();
    PlayerSecret* record = Pool::Get<PlayerSecret>();
    EXPECT_EQ(record->level, 30);
    // The stored 8 plus the present run, counted once although the record was loaded late.
    EXPECT_EQ(record->session, 9);
    EXPECT_EQ(ErrorsContaining("play goes on from the saved progress (level 30)"), 1)
        << testing::PrintToString(errors);
    Engine::Runtime::Shutdown();
    Engine::Runtime::Reset();
    // The store now lies in the data folder below m_dir, so the path has to be set to it again
    // before reading back.
    Engine::Application::SetPersistentDataPath(data.string());
    auto stored = StoredRecord();
    EXPECT_EQ(stored["level"], 30);
    EXPECT_EQ(stored["session"], 9);
    EXPECT_EQ(stored["gold"], 55);
}

// Whoever started the run learns from its exit code whether its progress was kept.
TEST_F(DataControllerTest, AQuitWithProgressLeftUnsavedSetsTheExitCode) {
    struct Case {
        const char* name;
        bool folderIsAFile;
        int exitCode;
    };
    for (const Case& c :
         {Case{"a usable data folder", false, 0},
          Case{"a data folder that is a file", true, DataController::kExitCodeNotSaved}}) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // Each case has a path of its own. Nothing in the test creates the usable folder, so that
        // has to happen along the way for the save to succeed.
        const std::filesystem::path data = m_dir.path() / (c.folderIsAFile ? "file" : "folder");
        // The temporary stream is closed at the end of the statement, so the file is there before
        // the run starts.
        if (c.folderIsAFile) std::ofstream(data) << "not a folder";
        Engine::Application::SetPersistentDataPath(data.string());
        StartRun();
        Pool::Get<PlayerSecret>()->AddLevel();
        EventController::RaiseEvent(EventList::SAVE_DATA);
        Engine::Runtime::Step();
        Engine::Runtime::Shutdown();
        // Read after the shutdown but before EndRun clears the run away.
        EXPECT_EQ(Engine::Application::exitCode(), c.exitCode);
        EXPECT_EQ(ErrorsContaining("This run's progress was not saved to " + data.string()),
                  c.exitCode ? 1 : 0)
            << testing::PrintToString(errors);
        EndRun();
    }
}

TEST_F(DataControllerTest, ExtremeSessionCountsStayInRange) {
    StoreRecordText(R"({"session":2147483647,"sessionStartLevel":-2147483648})");
    StartRun();
    // One more session would overflow an int, so the count stays at its largest value.
    EXPECT_EQ(Pool::Get<PlayerSecret>()->session, INT_MAX);
    // From -2147483648 to 2147483647 is a distance of 4294967295, more than an int can hold, so
    // the result stops at INT_MAX.
    EXPECT_EQ(Pool::Get<PlayerSecret>()->LevelSessionCount(), INT_MAX);
    EndRun();
    EXPECT_EQ(StoredRecord()["session"], INT_MAX);
    StoreRecordText(R"({"session":-2147483648,"sessionStartLevel":2147483647})");
    StartRun();
    // The start makes the session -2147483647. The distance from 2147483647 is then -4294967294,
    // which stops at INT_MIN.
    EXPECT_EQ(Pool::Get<PlayerSecret>()->LevelSessionCount(), INT_MIN);
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

// Without usable security settings: a clear error, every participant still awake,
// play goes on, nothing secure is written (said once), and the exit code tells.
TEST_F(DataControllerTest, UnusableSecuritySettingsPlayOnWithoutSavingTheRecord) {
    StoreRecordText(R"({"level":30,"session":8})");
    // The record above had to be stored first, while the settings still worked. From here on it
    // can be neither decrypted nor replaced.
    ASSERT_FALSE(SecurityPlayerPrefs::UseSettingsFile((m_dir.path() / "missing.json").string()));
    // Drops what the failed settings file may have logged, so that only the run's own errors are
    // counted.
    errors.clear();

    StartRun();
    EXPECT_EQ(AwakeCounter::awakes, 1);
    EXPECT_EQ(Pool::Get<PlayerSecret>()->level, 1);
    EXPECT_EQ(ErrorsContaining("The player record can be neither read nor saved"), 1)
        << testing::PrintToString(errors);
    // The exit code is already set at the start, before a save has been tried, since it is clear
    // by then that no progress can be kept.
    EXPECT_EQ(Engine::Application::exitCode(), DataController::kExitCodeNotSaved);
    for (int i = 0; i < 3; ++i) {
        // An entry other than the player record, with a new value each time, so that every round
        // really asks for a secure write.
        Controllers::Get<ServicesController>()->DataSecure().SetInt("other secure entry", i);
        EventController::RaiseEvent(EventList::SAVE_DATA);
        Engine::Runtime::Step();
    }
    Engine::Runtime::SetApplicationPaused(true);
    Engine::Runtime::Shutdown();
    // Three rounds of writes, a pause and a shutdown together may give only one such message, or
    // the log would fill up frame by frame.
    EXPECT_EQ(ErrorsContaining("Secure entries"), 1) << testing::PrintToString(errors);

    Engine::Runtime::Reset();
    Engine::Application::SetPersistentDataPath(m_dir.str());
    // The working settings are needed to decrypt the record below.
    TestSupport::UseShippedSecuritySettings();
    EXPECT_EQ(StoredRecord()["level"], 30);  // untouched
}

TEST_F(DataControllerTest, PauseAndQuitLeaveNothingInTheJournal) {
    const std::string wal = PlayerPrefs::StorePath() + "-wal";
    StartRun();
    Pool::Get<PlayerSecret>()->AddLevel();
    EventController::RaiseEvent(EventList::SAVE_DATA);
    Engine::Runtime::Step();
    // Shows that a save within a frame does leave a journal behind; without this, the later checks
    // for its absence would prove nothing.
    EXPECT_TRUE(std::filesystem::exists(wal));
    Engine::Runtime::SetApplicationPaused(true);
    // The pause has to bring the journal's content into the store file and remove it, so that the
    // store is complete if the process ends while paused.
    EXPECT_FALSE(std::filesystem::exists(wal));
    Engine::Runtime::SetApplicationPaused(false);
    Pool::Get<PlayerSecret>()->AddLevel();
    EventController::RaiseEvent(EventList::SAVE_DATA);
    Engine::Runtime::Step();
    EndRun();
    EXPECT_FALSE(std::filesystem::exists(wal));
    // The first level plus two won ones: the first save went through the pause and the second
    // through the quit, and neither was lost with its journal.
    EXPECT_EQ(StoredRecord()["level"], 3);
}
