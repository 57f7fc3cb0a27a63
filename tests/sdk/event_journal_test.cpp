// The SDK stand-ins' event journal: lines stay in memory until a flush, a folder
// that cannot be written keeps the newest lines up to the cap (one warning per
// flush period, not per line), and once it can be written again every kept line
// reaches the file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/event_journal.h"
#include "support/journal_lines.h"
#include "support/temp_dir.h"

namespace {

class EventJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(false);
        m_Listener = Engine::Debug::AddListener([this](Engine::LogType, const std::string& m) {
            if (m.find("dropping its oldest lines") != std::string::npos) ++drops;
        });
        Engine::Application::SetPersistentDataPath(m_dir.str());
    }
    void TearDown() override {
        Engine::Debug::RemoveListener(m_Listener);
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(true);
        Engine::Application::SetPersistentDataPath("");
    }
    std::vector<nlohmann::json> Lines() {
        return TestSupport::JournalLines(m_dir.path(), "test.jsonl");
    }
    TestSupport::TempDir m_dir;
    int m_Listener = 0;
    int drops = 0;
};

TEST_F(EventJournalTest, LinesKeepTheirShapeAndReachTheFileOnFlush) {
    Sdk::EventJournal& j = Sdk::EventJournal::Of("test.jsonl");
    j.Append("event", {{"name", "play_level"}, {"params", {{"level", 3}}}});
    j.Append("activate_app", nlohmann::ordered_json::object());
    EXPECT_TRUE(Lines().empty()) << "nothing is written per line";
    ASSERT_TRUE(j.Flush());
    std::vector<nlohmann::json> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(lines[0]["name"], "play_level");
    EXPECT_EQ(lines[0]["params"]["level"], 3);
    EXPECT_TRUE(lines[0].contains("t"));
    EXPECT_EQ(lines[1]["kind"], "activate_app");
    EXPECT_EQ(lines[1].size(), 2u);
    EXPECT_EQ(j.BufferedBytes(), 0u);
}

TEST_F(EventJournalTest, UnwritableFolderKeepsTheNewestLinesUpToTheCap) {
    // A file where the analytics folder should be: nothing can be written there.
    std::ofstream(m_dir.path() / "analytics") << "in the way";
    Sdk::EventJournal& j = Sdk::EventJournal::Of("test.jsonl");
    const std::string pad(200, 'x');
    const int total = static_cast<int>(3 * Sdk::EventJournal::kMaxBufferedBytes / 250);
    for (int i = 0; i < total; ++i) {
        j.Append("event", {{"n", i}, {"pad", pad}});
        if (i % 1000 == 999) {
            EXPECT_FALSE(j.Flush());
        }
        EXPECT_LE(j.BufferedBytes(), Sdk::EventJournal::kMaxBufferedBytes);
    }
    EXPECT_GE(drops, 1);
    EXPECT_LE(drops, total / 1000 + 1) << "one warning per flush period at most";

    std::filesystem::remove(m_dir.path() / "analytics");
    ASSERT_TRUE(j.Flush());
    std::vector<nlohmann::json> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["n"], total - 1) << "the newest line is kept";
    for (std::size_t k = 1; k < lines.size(); ++k)
        ASSERT_EQ(lines[k]["n"].get<int>(), lines[k - 1]["n"].get<int>() + 1) << "in order, whole";
    EXPECT_GT(lines.front()["n"].get<int>(), 0) << "the oldest went";
}

}  // namespace
