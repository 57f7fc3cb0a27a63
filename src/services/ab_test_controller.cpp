/*
 * Settles which test governs the session and turns it into one Game record. The start-up path
 * picks a test and hands it to ApplyAbTest, which the two developer pickers call again after
 * storing a new choice. Each apply starts from a fresh Game in the Pool, so effects of an earlier
 * apply do not linger there. Stored variants and override decisions share one key-value service,
 * told apart by their key names.
 */
#include "services/ab_test_controller.h"

#include <algorithm>
#include <memory>

#include "devtools/cheat_code_entries.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "flow/game.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "services/services_controller.h"

namespace Tavo {

namespace {

// The prefix keeps the decision apart from the variant stored under the test's own key, as in
// "Override.20241018".
std::string OverrideKey(int date) {
    return "Override." + std::to_string(date);
}

// Newest means last in the configured list; the dates are not compared, so the list order matters.
const ABTestConfig* LastActive(const std::vector<const ABTestConfig*>& tests) {
    for (auto it = tests.rbegin(); it != tests.rend(); ++it)
        if ((*it)->IsActive) return *it;
    return nullptr;
}

const ABTestConfig* ByDate(const std::vector<const ABTestConfig*>& tests, int date) {
    for (const ABTestConfig* t : tests)
        if (t->Date() == date) return t;
    return nullptr;
}

// Writes to the Game now in the Pool, so ApplyAbTest must publish its record before it runs an
// action.
void SetLevelV2() {
    Pool::Get<Game>()->isHaveLevelV2 = true;
}

}  // namespace

// The empty braces leave the exemption predicate unset, so no player is exempt from this date.
const std::vector<ABTestDate::OverrideEntry>& ABTestController::OverrideTable() {
    static const std::vector<ABTestDate::OverrideEntry> table = {{20241018, {}}};
    return table;
}

// Keys must equal what GetResultAbTestAction or GetUpdateAbTestAction returns, including custom
// names. No update action is among these defaults, so that lookup finds nothing until one is
// added.
std::map<std::string, std::function<void(int)>> ABTestController::DefaultActions() {
    return {
        {"ResultAb20241018", [](int) { SetLevelV2(); }},
        {"ResultAb20241108", [](int) { SetLevelV2(); }},
    };
}

void ABTestController::LocateController() {
    Controllers::Add(this);
}

bool ABTestController::IsActive() const {
    return gameObject() && gameObject()->activeSelf();
}

ServicesController* ABTestController::Services() const {
    return Controllers::Get<ServicesController>();
}

void ABTestController::BehaviourStart() {
    ServicesController* services = Services();
    if (!services || !services->config) {
        Engine::Debug::LogError("ApplyAbTest found no services hub");
        // Applying null still publishes a default Game and raises the event, so listeners waiting
        // for it are not left hanging.
        ApplyAbTest(nullptr);
        return;
    }
    const std::vector<const ABTestConfig*> tests = services->config->GetListAbTestConfig();
    for (const ABTestConfig* t : tests)
        if (t->Date() == 0)
            Engine::Debug::LogError("AB Key name does not end in a date:" + t->KeyName);

    // There is no break, so among several tests with stored values the last in the list wins. The
    // forced test is looked up afterwards and therefore beats a stored one; the default text
    // simply matches no ordinary key name.
    const ABTestConfig* chosen = nullptr;
    for (const ABTestConfig* t : tests)
        if (services->ABTest().HasValue(t->KeyName)) chosen = t;
    const std::string forced =
        services->DataSecure().GetString(std::string(FORCE_SET_AB_KEY), std::string(NO_FORCE_SET));
    for (const ABTestConfig* t : tests)
        if (t->KeyName == forced) chosen = t;

    if (!chosen) {
        Engine::Debug::LogError("No AB Test, Use Latest AB Test");
        // With no active test this stays null, and ApplyAbTest then publishes the defaults alone.
        chosen = LastActive(tests);
        if (chosen) services->SetUpAbTest(*chosen, true);
    }
    OfferTestPicker(tests, chosen);
    ApplyAbTest(chosen);
}

void ABTestController::OfferTestPicker(const std::vector<const ABTestConfig*>& tests,
                                       const ABTestConfig* chosen) {
    std::vector<std::string> names;
    int selected = 0;
    for (const ABTestConfig* t : tests) {
        // The size before the push is the index this name is about to get. Without a chosen test
        // the first entry is preselected.
        if (t == chosen) selected = static_cast<int>(names.size());
        names.push_back(t->KeyName);
    }
    // The panel entry may outlive this controller, so the callback holds a weak reference and
    // looks the test up again by name when pressed.
    Engine::WeakRef<ABTestController> self(this);
    Modules::CheatCodeEntries::Shared().AddCheatCodeButtonWithDropdown(
        "AB Test Config",
        [self](Modules::CheatCodeParam& entry) {
            ABTestController* controller = self.Get();
            ServicesController* services = controller ? controller->Services() : nullptr;
            if (!services || !services->config) return;
            const std::string key = entry.dropdownParam.selected();
            for (const ABTestConfig* t : services->config->GetListAbTestConfig()) {
                if (t->KeyName != key) continue;
                services->DataSecure().SetString(std::string(FORCE_SET_AB_KEY), key);
                services->DataSecure().Save();
                controller->ApplyAbTest(t);
                return;
            }
        },
        std::move(names), selected);
}

void ABTestController::OfferVersionPicker(const ABTestConfig& test, int variant) {
    Engine::WeakRef<ABTestController> self(this);
    // The key is copied for the callback, which runs long after the reference to the test was
    // passed in.
    const std::string key = test.KeyName;
    Modules::CheatCodeEntries::Shared().AddCheatCodeButtonWithDropdown(
        "AB Test Version",
        [self, key](Modules::CheatCodeParam& entry) {
            ABTestController* controller = self.Get();
            ServicesController* services = controller ? controller->Services() : nullptr;
            if (!services || !services->config) return;
            services->ABTest().SetValue(key, entry.dropdownParam.value);
            services->DataNormal().Save();
            for (const ABTestConfig* t : services->config->GetListAbTestConfig())
                if (t->KeyName == key) return controller->ApplyAbTest(t);
        },
        test.ListEventsAB, variant);
}

// Publishes the Game first, so that even the early exit leaves a usable record, and raises the
// event last, once the actions have changed it.
void ABTestController::ApplyAbTest(const ABTestConfig* test) {
    auto game = std::make_shared<Game>();
    game->isHaveLevelV2 = true;
    game->isHaveLevelV3 = true;
    game->isHaveSquareTie = true;
    game->timeDelayFullAds = 45.0f;
    Pool::Set(game);

    ServicesController* services = Services();
    if (!test || !services || !services->config) {
        Engine::Debug::LogError("ApplyAbTest found no AB test");
        EventController::RaiseEvent(EventList::GamePlay::APPLY_AB_TEST);
        return;
    }
    const std::vector<const ABTestConfig*> tests = services->config->GetListAbTestConfig();
    const int variant = services->ABTest().GetValue(test->KeyName, 0);

    // The fixed table, only for dates that have a test here, highest date first.
    std::vector<ABTestDate::OverrideEntry> table;
    // Dropping dates without a test here is what lets the flag loop below use ByDate's result
    // without a null check.
    for (const auto& entry : OverrideTable())
        if (ByDate(tests, entry.date)) table.push_back(entry);
    // IsOverrideResult stops at the first match, so this order makes it report the newest
    // applicable date.
    std::sort(table.begin(), table.end(),
              [](const auto& a, const auto& b) { return a.date > b.date; });

    const ABTestDate cur = test->GetAbTestDate(variant);
    const ABTestConfig* activeTest = LastActive(tests);
    // Index 0 is a placeholder, since the range check needs only the date. With no active test the
    // range shrinks to the player's own date.
    const ABTestDate active = activeTest ? activeTest->GetAbTestDate(0) : cur;

    if (PlayerSecret* player = Pool::Get<PlayerSecret>())
        player->AddUserVersion(
            Engine::Application::version(),
            activeTest && activeTest != test ? active.FullVersion() : cur.FullVersion(), false);
    // Must come before the flags are built, because they read the decision stored here.
    if (activeTest) CheckSemiOverride(cur, active, *activeTest, table);

    std::vector<bool> applyFlags;
    for (const auto& entry : table) {
        const ABTestConfig* owner = ByDate(tests, entry.date);
        // A full override is always on; a semi-override needs a stored 1, and an undecided one
        // counts as on. Flags are pushed in table order because they are matched by index.
        applyFlags.push_back(!owner->isSemiOverride ||
                             services->ABTest().GetValue(OverrideKey(entry.date), 1) == 1);
    }
    int overrideDate = -1;
    cur.IsOverrideResult(active, table, applyFlags, overrideDate);

    // For a player on 20241108 without an override, the result of 20241018 runs because it is
    // older. For a player on 20241018 with override date 20241018, that test's own result runs
    // too. Update comes after the results, so it has the last word on a field both set.
    for (const ABTestConfig* t : tests) {
        if (!t->GetAbTestDate(0).IsApplyResult(cur, overrideDate)) continue;
        if (auto it = actions.find(t->GetResultAbTestAction()); it != actions.end()) it->second(-1);
    }
    if (cur.IsApplyUpdate(overrideDate))
        if (auto it = actions.find(test->GetUpdateAbTestAction()); it != actions.end())
            it->second(variant);

    OfferVersionPicker(*test, variant);
    Pool::Get<Game>()->abVersion = cur.version;
    Engine::Debug::Log("AB Test applied: " + cur.FullVersion());
    EventController::RaiseEvent(EventList::GamePlay::APPLY_AB_TEST);
}

// Decides once per active date and stores 0 or 1, so later starts do not draw again. It returns
// without storing when that date is not in the table or the player is exempt. Services are not
// checked here; the caller has done so.
void ABTestController::CheckSemiOverride(const ABTestDate& cur, const ABTestDate& active,
                                         const ABTestConfig& activeTest,
                                         const std::vector<ABTestDate::OverrideEntry>& table) {
    ServicesController* services = Services();
    const std::string key = OverrideKey(active.date);
    if (services->ABTest().HasValue(key)) return;
    auto entry = std::find_if(table.begin(), table.end(),
                              [&](const auto& e) { return e.date == active.date; });
    if (entry == table.end()) return;
    if (entry->isExempt && entry->isExempt(cur.date, cur.version)) return;

    const int decided = activeTest.CheckSemiOverride() ? 1 : 0;
    services->ABTest().SetValue(key, decided);
    // The number after "_v" is the decision, 1 for overridden and 0 for kept, not a variant of the
    // active test.
    const std::string newVersion =
        "AB_" + std::to_string(active.date) + "_v" + std::to_string(decided);
    const std::string oldVersion =
        "AB_" + std::to_string(cur.date) + "_v" + std::to_string(cur.version);
    PlayerSecret* player = Pool::Get<PlayerSecret>();
    if (player) player->AddUserVersion(Engine::Application::version(), newVersion, true);
    AnalyticParams params;
    params.Set("new_version", newVersion);
    params.Set("old_version", oldVersion);
    params.Set("levelUpdate", player ? player->level : 0);
    services->PushEvent("Override_AB_" + std::to_string(active.date), 0.0f, &params);
}

}  // namespace Tavo
