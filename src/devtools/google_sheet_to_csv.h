#pragma once
// Spreadsheet rows for the authoring tools: sheet addresses, the CSV export address,
// the relay download and CSV text parsing. The game's own screens never call this.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavo::Modules {

using SheetRow = std::vector<std::string>;
using SheetRows = std::vector<SheetRow>;

// A prepared web request; whoever sends it decides how (the tools block on it).
struct SheetWebRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct SheetWebAnswer {
    std::string error;  // transport failure or HTTP status; empty on success
    std::string text;
};

using SheetRequestSender = std::function<SheetWebAnswer(const SheetWebRequest&)>;

// Addresses and the secret of the relay; the defaults reach nothing.
struct SheetImportSettings {
    std::string spreadsheetBaseAddress;  // ends with "/"
    std::string relayAddress;            // without the "/google-middle-man" path
    std::string relayToken;              // secret: never logged
};

class GoogleSheetToCSV {
public:
    static constexpr std::string_view StartDocIdSearch = "spreadsheets/d/";
    static constexpr std::string_view EndDocIdSearch = "/";
    static constexpr std::string_view SpreadSheetId = "gid";

    // Text between the first "spreadsheets/d/" and the last "/" after it; empty when
    // the address has no such part.
    static std::string GetDocId(std::string_view url);
    static std::optional<std::string> GetSheetId(std::string_view url);
    // Throws std::invalid_argument ("uri") for a missing address.
    static std::map<std::string, std::string> DecodeQueryParameters(const std::string* address);
    static std::string ParseGoogleSheetUrl(const SheetImportSettings& settings,
                                           std::string_view docId,
                                           const std::optional<std::string>& sheetId);
    static std::string ParseGoogleSheetUrl(const SheetImportSettings& settings,
                                           std::string_view url);

    // Sends the relay request for the sheet's export address and hands over its rows,
    // or the error text. Runs to the end before returning.
    static void DownLoadCsv(const SheetImportSettings& settings, const SheetRequestSender& send,
                            std::string_view url, bool skipFirstLine,
                            const std::function<void(SheetRows)>& onComplete,
                            const std::function<void(std::string)>& onError);

    // Rows longer than the first line are cut to its width unless `cutToHeaderWidth`
    // is off (to report ragged rows instead).
    static SheetRows ParseCSV(std::string_view text, bool skipFirstLine,
                              bool cutToHeaderWidth = true);
    static std::string CleanReturnInCsvTexts(std::string_view text);
    static std::string DecodeSpecialCharsFromCSV(std::string_view cell);
    // The relay's answer (a JSON array of arrays of strings) as rows; throws
    // std::runtime_error naming what is wrong with any other answer.
    static SheetRows RowsFromRelayAnswer(std::string_view text);
};

// Splits at the commas followed by an even number of double quotes up to the end of
// the line, that is, at the commas outside quoted cells.
std::vector<std::string> SplitCsvLine(std::string_view line);
// Splits at "\r\n", "\n\r", "\n" or "\r".
std::vector<std::string> SplitCsvLines(std::string_view text);

class AuthoringHelper {
public:
    static SheetWebRequest GetWebRequestCsvFromAuthUrl(const SheetImportSettings& settings,
                                                       std::string_view sheetUrl);
};

}  // namespace Tavo::Modules
