// wobble-sheets end to end: CSV files and a relay on 127.0.0.1 that this test starts
// and stops. The asset changes only when the whole sheet converted.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Runs the wobble-sheets import on a small asset in a temporary folder and compares the asset
// afterwards: merged on success, byte for byte unchanged on failure. Sheets sets up the folder and
// builds the command line, and LoopbackRelay stands in for the web service on a thread of its own.
// The asset starts with one level, 32, whose tieSquareData has no column in the test sheets, so
// its survival shows that an import merges into a record instead of replacing it.
const char* kAsset = R"({"customLevelData":[{"levelId":32,"move":23,
  "tieSquareData":[{"startPoint":{"x":0,"y":0},"endPoint":{"x":2,"y":0}}]}]})";

// Binary mode keeps line endings as they are, so a comparison with kAsset is exact. A file that
// cannot be opened reads as an empty string, which fails that comparison too.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Sheets {
    TestSupport::TempDir dir;
    // Must stay declared after dir: members are initialized in declaration order and this path is
    // built from the folder.
    fs::path asset = dir.path() / "custom_level_config.json";
    // The temporary stream closes at the end of the statement, so the asset is fully written
    // before a command reads it.
    Sheets() { std::ofstream(asset) << kAsset; }
    // The cd lets arguments name files relative to the folder, and messages then show plain
    // "sheet.csv". The env text sits directly before the binary, so a NAME=value there applies to
    // that one command. Error output is merged in, so r.output holds both streams.
    TestSupport::CommandResult Run(const std::string& arguments, const std::string& env = "") {
        return TestSupport::RunCommand("cd '" + dir.str() + "' && " + env + " " +
                                       TestSupport::BinaryPath("wobble-sheets") +
                                       " import --table custom-levels --asset '" + asset.string() +
                                       "' " + arguments + " 2>&1");
    }
    TestSupport::CommandResult RunCsv(const std::string& csv) {
        std::ofstream(dir.path() / "sheet.csv") << csv;
        return Run("--csv sheet.csv");
    }
};

TEST(WobbleSheets, CsvImportKeepsWhatTheSheetCannotHold) {
    Sheets s;
    // Level 32 exists and is updated; level 40 is new and is appended, hence 2 changed. The header
    // "Move (budget)" still has to reach the field move, and the word "addition" is stored as the
    // number 1.
    const auto r = s.RunCsv("Level Id,Move (budget),customType\n32,30,addition\n40,\"1\",\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("2 records from sheet.csv, 2 changed"), std::string::npos) << r.output;
    const auto written = nlohmann::json::parse(ReadFile(s.asset));
    const auto& levels = written.at("customLevelData");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].at("move"), 30);
    EXPECT_EQ(levels[0].at("customType"), 1);
    EXPECT_EQ(levels[0].at("tieSquareData").size(), 1u);
    EXPECT_EQ(levels[1].at("levelId"), 40);
}

TEST(WobbleSheets, BadSheetsNameTheRowAndLeaveTheAssetAlone) {
    struct Case {
        const char* csv;
        const char* message;
    };
    // Rows are counted from the header as row 1, so "33,2,9", the second data line, is reported as
    // row 3.
    const Case cases[] = {
        {"levelId,move\n32,1\n33,2,9\n", "sheet.csv: row 3 has 3 cells, the header has 2"},
        {"levelId,move\n32\n", "sheet.csv: row 2 has 1 cells, the header has 2"},
        {"levelId,colour\n32,1\n", "row 1, column 2 \"colour\" names no field"},
        {"levelId,move\n32,many\n", "row 2, column 2 (move): \"many\" is not a whole number"},
        {"levelId,customType\n32,sometimes\n", "row 2, column 2 (customType)"},
        {"", "sheet.csv: no header row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        Sheets s;
        const auto r = s.RunCsv(c.csv);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(ReadFile(s.asset), kAsset);
    }
}

// --out replaces only a plain file: a folder or a device of that name stays as it
// was, and the run fails naming it.
TEST(WobbleSheets, AnOutputThatIsNoFileIsRefusedAndLeftAlone) {
    Sheets s;
    std::ofstream(s.dir.path() / "sheet.csv") << "levelId,move\n32,30\n";
    const fs::path folder = s.dir.path() / "folder";
    fs::create_directory(folder);
    const fs::path pipe = s.dir.path() / "pipe";
    // Opening a pipe for writing blocks until something reads it, so a tool that opened the output
    // before checking its kind would hang here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& out : {folder, pipe}) {
        const auto r = s.Run("--csv sheet.csv --out '" + out.string() + "'");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("cannot write " + out.string() + ": it is not a plain file"),
                  std::string::npos)
            << r.output;
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(ReadFile(s.asset), kAsset);
}

TEST(WobbleSheets, WrongOptionsAreUsageErrors) {
    Sheets s;
    // The emptied WOBBLE_SHEETS_RELAY keeps a value from the surrounding environment out of the
    // run, so the --url case has no relay to use. A CSV that does not exist counts as a usage
    // error (2), unlike one with bad content (1).
    for (const char* arguments :
         {"", "--csv missing.csv", "--url https://h.test/spreadsheets/d/ID/edit"}) {
        SCOPED_TRACE(arguments);
        const auto r = s.Run(arguments, "WOBBLE_SHEETS_RELAY=");
        EXPECT_EQ(r.exitCode, 2) << r.output;
    }
    EXPECT_EQ(ReadFile(s.asset), kAsset);
}

// A relay on 127.0.0.1 that answers by the sheet address it is asked for.
class LoopbackRelay {
public:
    LoopbackRelay() {
        m_server.Post(
            "/google-middle-man", [this](const httplib::Request& req, httplib::Response& res) {
                const auto body = nlohmann::json::parse(req.body, nullptr, false);
                // The handler runs on a server thread while LastBody is called from the test's
                // thread, so both take the mutex.
                std::lock_guard lock(m_mutex);
                m_lastBody = body;
                const std::string sheet = body.value("sheetUrl", "");
                // The document name in the address picks the answer: ROWS gives a table, HTML a
                // page with a success status, and anything else, such as DOWN, a 500.
                if (sheet.find("/d/ROWS/") != std::string::npos)
                    res.set_content(R"([["levelId","move"],["32","12"]])", "application/json");
                else if (sheet.find("/d/HTML/") != std::string::npos)
                    res.set_content("<html>sign in</html>", "text/html");
                else
                    res.status = 500;
            });
        // Bound and listening before the thread starts: early connections wait in the backlog.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    // stop() makes listen_after_bind return so that join can finish. Both happen here, before the
    // members are destroyed, because destroying a thread that is still joinable ends the process.
    ~LoopbackRelay() {
        m_server.stop();
        m_thread.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    nlohmann::json LastBody() const {
        std::lock_guard lock(m_mutex);
        return m_lastBody;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    nlohmann::json m_lastBody;
};

TEST(WobbleSheets, ImportsThroughTheRelay) {
    LoopbackRelay relay;
    Sheets s;
    const auto r =
        s.Run("--url 'https://h.test/spreadsheets/d/ROWS/edit#gid=4' --relay " + relay.Address(),
              "WOBBLE_SHEETS_TOKEN=tok");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("tok"), std::string::npos) << "the token is never printed";
    // The whole body is compared, so an extra or missing field fails as well. The edit address has
    // become an export address, with gid=4 moved from the fragment into the query.
    EXPECT_EQ(
        relay.LastBody(),
        (nlohmann::json{{"token", "tok"},
                        {"sheetUrl", "https://h.test/spreadsheets/d/ROWS/export?format=csv&gid=4"},
                        {"format", "jsonarray"}}));
    // The relay sends the cell as the string "12"; the asset must hold the number 12 in place of
    // 23.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(s.asset)).at("customLevelData")[0].at("move"), 12);
}

TEST(WobbleSheets, RelayAnswersThatAreNoTableFail) {
    LoopbackRelay relay;
    for (const auto& [doc, message] :
         {std::pair{"HTML", "not JSON"}, std::pair{"DOWN", "HTTP 500"}}) {
        SCOPED_TRACE(doc);
        Sheets s;
        const auto r = s.Run(std::string("--url https://h.test/spreadsheets/d/") + doc +
                             "/edit --relay " + relay.Address());
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
        EXPECT_EQ(ReadFile(s.asset), kAsset);
    }
}

}  // namespace
