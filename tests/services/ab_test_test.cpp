// A/B assignment: the weighted draw over many seeds, the stored assignment, the
// new-install-only rule, the variant read back, and invalid tests skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "flow/storage/json_service.h"
#include "flow/storage/player_prefs_module.h"
#include "services/ab_test_module.h"
#include "support/temp_dir.h"

using namespace Tavo;

namespace {

// The weights are taken by value and moved into the config at the end, so the loop that reads
// their size has to come first. Weights {1, 1} give the names "AB_20220414_v1" and
// "AB_20220414_v2".
ABTestConfig MakeTest(std::vector<int> weights) {
    ABTestConfig t;
    t.KeyName = "AB_20220414";
    t.IsActive = true;
    for (std::size_t i = 0; i < weights.size(); ++i)
        t.ListEventsAB.push_back(t.KeyName + "_v" + std::to_string(i + 1));
    t.ListRandomRatio = std::move(weights);
    return t;
}

class ABTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(false);
        Engine::Application::SetPersistentDataPath(m_dir.str());
        m_listener = Engine::Debug::AddListener([this](Engine::LogType type, const std::string& m) {
            // Other log types are ignored, so m_errors holds nothing but errors.
            if (type == Engine::LogType::Error) m_errors.push_back(m);
        });
        m_plain = std::make_unique<PlayerPrefsModule>(m_json);
    }
    void TearDown() override {
        Engine::Debug::RemoveListener(m_listener);
        // The preferences module was built over m_json, so it goes first; the member order gives
        // the same guarantee, as m_json is declared earlier and destroyed later.
        m_plain.reset();
        Engine::Runtime::Reset();
    }
    TestSupport::TempDir m_dir;
    JsonDotNetModule m_json;
    std::unique_ptr<PlayerPrefsModule> m_plain;
    std::vector<std::string> m_errors;
    int m_listener = 0;
};

TEST_F(ABTestTest, WeightedDrawFollowsTheWeightsOverManySeeds) {
    // The weights add up to 10, so the expected shares are 0.1, 0, 0.3 and 0.6.
    const std::vector<int> weights = {1, 0, 3, 6};
    std::vector<int> counts(weights.size());
    const int draws = 20000;
    for (int seed = 1; seed <= draws; ++seed) {
        // Seeding before each draw with 1 to 20000 makes the counts repeatable, so the tolerance
        // of 0.02, or 400 draws, cannot fail by chance from run to run.
        Engine::Random::InitState(static_cast<uint32_t>(seed));
        ++counts[static_cast<std::size_t>(AnalyticABTestModule::DrawIndex(weights, 4))];
    }
    EXPECT_EQ(counts[1], 0);  // a zero weight is never drawn
    EXPECT_NEAR(counts[0] / double(draws), 0.1, 0.02);
    EXPECT_NEAR(counts[2] / double(draws), 0.3, 0.02);
    EXPECT_NEAR(counts[3] / double(draws), 0.6, 0.02);
}

TEST_F(ABTestTest, AssignmentIsStoredOnceAndReportedWithItsEventName) {
    auto test = MakeTest({1, 1});
    AnalyticABTestModule ab(*m_plain, {test});
    std::vector<std::string> reported;
    ab.SetUpTest(test, true, [&](const std::string& e) { reported.push_back(e); });
    ASSERT_EQ(reported.size(), 1u);
    const int variant = ab.GetValue(test.KeyName, -1);
    // The reported name and the stored index must agree: index 1 goes with the second entry of
    // ListEventsAB.
    EXPECT_EQ(reported[0], test.ListEventsAB[static_cast<std::size_t>(variant)]);
    EXPECT_EQ(m_plain->GetInt("Ver" + test.KeyName, 0), 1);
    // A later start keeps the stored variant and reports nothing.
    ab.SetUpTest(test, false, [&](const std::string& e) { reported.push_back(e); });
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(ab.GetValue(test.KeyName, -1), variant);
}

TEST_F(ABTestTest, WhoTakesPart) {
    struct Case {
        const char* name;
        bool active, onlyNew, newInstall, assigned;
    };
    // The expected IsActive follows the first flag alone: the third row is active and still leaves
    // the player unassigned.
    const Case cases[] = {
        {"inactive", false, false, true, false},
        {"active", true, false, false, true},
        {"new-install test, returning player", true, true, false, false},
        {"new-install test, new player", true, true, true, true},
    };
    for (const auto& c : cases) {
        // The rows share one key, so without this the variant stored by the second row would make
        // the returning player of the third look assigned.
        Engine::PlayerPrefs::DeleteAll();
        auto test = MakeTest({1, 1});
        test.IsActive = c.active;
        test.IsOnlyNewInstall = c.onlyNew;
        AnalyticABTestModule ab(*m_plain, {test});
        ab.SetUpTest(test, c.newInstall, nullptr);
        EXPECT_EQ(ab.HasValue(test.KeyName), c.assigned) << c.name;
        EXPECT_EQ(ab.IsActive(test.KeyName), c.active) << c.name;
    }
}

TEST_F(ABTestTest, ForcedStoredAndDefaultValues) {
    auto test = MakeTest({1, 1, 1});
    test.DefaultValue = 4;
    AnalyticABTestModule ab(*m_plain, {test});
    // Nothing is stored yet, so the default counts: 4 % 3 = 1. The fallback argument 0 is not used
    // for a configured test.
    EXPECT_EQ(ab.GetValue(test.KeyName, 0), 1);  // default 4, modulo three variants
    ab.SetValue(test.KeyName, -2);
    // A stored value comes back as it is, without the modulo applied to the default, even when it
    // is negative.
    EXPECT_EQ(ab.GetValue(test.KeyName, 0), -2);
    ab.SetValue("Other", 9);
    // A key that no configured test has can be stored and read as well.
    EXPECT_EQ(ab.GetValue("Other", 0), 9);
    test.IsForceValue = true;
    test.ForceValue = 2;
    // A second module is built because the first was given the config before the force flag was
    // set. Both share m_plain, where -2 is still stored, so the result 2 shows that the forced
    // value wins.
    AnalyticABTestModule forced(*m_plain, {test});
    EXPECT_EQ(forced.GetValue(test.KeyName, 0), 2);
}

TEST_F(ABTestTest, InvalidTestsAreLoggedAndSkipped) {
    struct Case {
        const char* name;
        ABTestConfig test;
        const char* error;
    };
    // Each config below starts out valid and is spoiled in one way, so the expected error has a
    // single cause.
    auto blank = MakeTest({1});
    blank.KeyName = " ";
    auto dup = MakeTest({1, 1});
    dup.ListEventsAB[1] = dup.ListEventsAB[0];
    auto sizes = MakeTest({1, 1});
    sizes.ListRandomRatio.pop_back();
    auto zero = MakeTest({0, 0});
    // The sum is -3 + 1 = -2, which must be refused with the same message as a sum of zero.
    auto negative = MakeTest({-3, 1});
    auto force = MakeTest({1, 1});
    force.IsForceValue = true;
    // With two variants the valid indexes are 0 and 1.
    force.ForceValue = 5;
    const Case cases[] = {
        {"blank key", blank, "AB Key name is empty"},
        {"duplicate", dup, "AB Duplicate event name:AB_20220414"},
        {"sizes", sizes, "AB Event array and ratio array are not same size:AB_20220414"},
        {"zero sum", zero, "AB Sum ratio = 0:AB_20220414"},
        {"negative sum", negative, "AB Sum ratio = 0:AB_20220414"},
        {"force out of range", force, "AB Force value is not a variant:AB_20220414"},
    };
    for (const auto& c : cases) {
        Engine::PlayerPrefs::DeleteAll();
        // Two rows expect the same text, so an error left from the earlier one would hide a
        // missing error in the later one.
        m_errors.clear();
        AnalyticABTestModule ab(*m_plain, {c.test});
        ab.SetUpTest(c.test, true, nullptr);
        EXPECT_FALSE(ab.HasValue(c.test.KeyName)) << c.name;
        EXPECT_NE(std::find(m_errors.begin(), m_errors.end(), c.error), m_errors.end()) << c.name;
    }
}

}  // namespace
