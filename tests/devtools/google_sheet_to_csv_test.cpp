/*
 * Checks the path from a sheet's address to rows of cells: ids are read from the address, an
 * export address is built from them, a relay request carries that address, and the JSON answer
 * becomes rows. CSV text has a parser of its own, tested apart from the download. The network step
 * is a function passed in, so the tests answer requests themselves and run without a server. A
 * download ends in either the rows callback or the error callback, and the tests check that the
 * other one stayed silent.
 */
#include "devtools/google_sheet_to_csv.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using Tavo::Modules::AuthoringHelper;
using Tavo::Modules::GoogleSheetToCSV;
using Tavo::Modules::SheetImportSettings;
using Tavo::Modules::SheetRows;
using Tavo::Modules::SheetWebAnswer;
using Tavo::Modules::SheetWebRequest;

const SheetImportSettings kSettings{"https://sheets.test/", "http://127.0.0.1:9", "secret-token"};

TEST(GoogleSheetAddress, DocAndSheetIdsAndExportAddress) {
    struct Case {
        const char* url;
        const char* docId;
        std::optional<std::string> sheetId;
        const char* exportUrl;
    };
    // A missing sheet id is nullopt, and the export address then carries no gid. An address
    // without a document part gives an empty id but still builds an address.
    const Case cases[] = {
        {"https://sheets.test/spreadsheets/d/ABC123/edit#gid=123", "ABC123", "123",
         "https://sheets.test/spreadsheets/d/ABC123/export?format=csv&gid=123"},
        {"https://sheets.test/spreadsheets/d/ABC123/edit", "ABC123", std::nullopt,
         "https://sheets.test/spreadsheets/d/ABC123/export?format=csv"},
        // The fragment repeats the query; the sheet id must not swallow it.
        {"https://sheets.test/spreadsheets/d/X/edit?gid=7#gid=7", "X", "7,7",
         "https://sheets.test/spreadsheets/d/X/export?format=csv&gid=7,7"},
        {"https://sheets.test/other/X", "", std::nullopt,
         "https://sheets.test/spreadsheets/d//export?format=csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(GoogleSheetToCSV::GetDocId(c.url), c.docId);
        EXPECT_EQ(GoogleSheetToCSV::GetSheetId(c.url), c.sheetId);
        EXPECT_EQ(GoogleSheetToCSV::ParseGoogleSheetUrl(kSettings, c.url), c.exportUrl);
    }
}

TEST(GoogleSheetAddress, QueryParameters) {
    // Splits into a=1, b=2=3, c, an empty part, a=4 and d=. Both & and ; separate, only the first
    // = divides name from value, and a repeated name joins its values with a comma, giving 1,4 for
    // a.
    const std::string address = "x?a=1&b=2=3;c&&a=4&d=";
    const auto p = GoogleSheetToCSV::DecodeQueryParameters(&address);
    EXPECT_EQ(p.at("a"), "1,4");
    EXPECT_EQ(p.at("b"), "2=3");
    EXPECT_EQ(p.at("c"), "");
    EXPECT_EQ(p.at("d"), "");
    const std::string noQuery = "plain";
    EXPECT_TRUE(GoogleSheetToCSV::DecodeQueryParameters(&noQuery).empty());
    // A null address is a caller's error and throws, while an address without a query simply has
    // no parameters.
    EXPECT_THROW(GoogleSheetToCSV::DecodeQueryParameters(nullptr), std::invalid_argument);
}

TEST(GoogleSheetCsv, ParseCases) {
    struct Case {
        const char* name;
        const char* text;
        bool skipFirst;
        SheetRows rows;
    };
    // The first line sets the width that longer lines are cut to. \n\r counts as one line end,
    // like \r\n, and a line end after the last row yields one more row with a single empty cell.
    const Case cases[] = {
        {"plain", "a,b\n1,2", false, {{"a", "b"}, {"1", "2"}}},
        {"skip header", "a,b\r\n1,2", true, {{"1", "2"}}},
        {"every line end", "a\r\nb\n\rc\nd\re", false, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}},
        {"quoted comma and line break",
         "a,b\n\"x, y\nz\",2",
         false,
         {{"a", "b"}, {"x, y\nz", "2"}}},
        {"CRLF inside a quoted cell",
         "a,b\r\n\"x\r\ny\",2\r\n",
         false,
         {{"a", "b"}, {"x\ny", "2"}, {""}}},
        {"doubled quote becomes apostrophe", "a\n\"say \"\"hi\"\"\"", false, {{"a"}, {"say 'hi'"}}},
        {"longer line cut to header width", "a,b\n1,2,3,4", false, {{"a", "b"}, {"1", "2"}}},
        {"shorter line kept short", "a,b,c\n1", false, {{"a", "b", "c"}, {"1"}}},
        {"backslashes removed", "a\nx\\y", false, {{"a"}, {"xy"}}},
        {"empty cells", "a,b\n,", false, {{"a", "b"}, {"", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GoogleSheetToCSV::ParseCSV(c.text, c.skipFirst), c.rows);
    }
    // The last argument turns the cut to header width off, so the third cell stays.
    EXPECT_EQ(GoogleSheetToCSV::ParseCSV("a,b\n1,2,3", false, false),
              (SheetRows{{"a", "b"}, {"1", "2", "3"}}));
}

TEST(GoogleSheetRelay, RequestCarriesTokenAddressAndFormat) {
    const SheetWebRequest r =
        AuthoringHelper::GetWebRequestCsvFromAuthUrl(kSettings, "https://s/x");
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url, "http://127.0.0.1:9/google-middle-man");
    ASSERT_EQ(r.headers.size(), 1u);
    EXPECT_EQ(r.headers[0],
              (std::pair<std::string, std::string>{"Content-Type", "application/json"}));
    // Compared as parsed JSON, so key order and spacing in the body do not matter.
    EXPECT_EQ(nlohmann::json::parse(r.body), (nlohmann::json{{"token", "secret-token"},
                                                             {"sheetUrl", "https://s/x"},
                                                             {"format", "jsonarray"}}));
}

struct DownloadOutcome {
    std::optional<SheetRows> rows;
    std::optional<std::string> error;
    SheetWebRequest sent;
};

DownloadOutcome Download(SheetWebAnswer answer, bool skipFirst = false) {
    DownloadOutcome outcome;
    // The callbacks write into a local by reference, which works because DownLoadCsv has called
    // them by the time it returns.
    GoogleSheetToCSV::DownLoadCsv(
        kSettings,
        [&](const SheetWebRequest& request) {
            outcome.sent = request;
            return answer;
        },
        "https://sheets.test/spreadsheets/d/DOC/edit#gid=5", skipFirst,
        [&](SheetRows rows) { outcome.rows = std::move(rows); },
        [&](std::string error) { outcome.error = std::move(error); });
    return outcome;
}

TEST(GoogleSheetRelay, DownloadHandsOverRowsOfTheExportAddress) {
    const DownloadOutcome ok = Download({"", R"([["a","b"],["1","2"]])"}, true);
    ASSERT_TRUE(ok.rows);
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(*ok.rows, (SheetRows{{"1", "2"}}));
    EXPECT_EQ(nlohmann::json::parse(ok.sent.body).at("sheetUrl"),
              "https://sheets.test/spreadsheets/d/DOC/export?format=csv&gid=5");
}

TEST(GoogleSheetRelay, AnswersThatAreNoTableAreErrors) {
    struct Case {
        SheetWebAnswer answer;
        const char* errorPart;
    };
    // Rows and cells in the messages count from one: the text "b" in place of a row is row 2, and
    // the number 1 is cell 2 because cells must be text.
    const Case cases[] = {
        {{"HTTP 502", ""}, "HTTP 502"},
        {{"", "<html>login</html>"}, "not JSON"},
        {{"", "null"}, "Unknown Error, null Data"},
        {{"", R"({"rows":[]})"}, "object"},
        {{"", R"([["a"],"b"])"}, "row 2"},
        {{"", R"([["a",1]])"}, "cell 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorPart);
        const DownloadOutcome outcome = Download(c.answer);
        EXPECT_FALSE(outcome.rows);
        ASSERT_TRUE(outcome.error);
        EXPECT_NE(outcome.error->find(c.errorPart), std::string::npos) << *outcome.error;
    }
}

}  // namespace
