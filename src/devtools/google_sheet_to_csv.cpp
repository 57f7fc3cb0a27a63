/*
 * Produces rows of text cells, either from a spreadsheet link or from CSV text. For a link,
 * DownLoadCsv builds the CSV export address, has the caller's sender post it to the relay and
 * reads the JSON rows that come back. For CSV text, ParseCSV first swaps line breaks and commas
 * inside quotes for markers, then splits lines and cells, and only then restores the markers;
 * restored any earlier, they would count as separators. No state is kept between calls.
 */
#include "devtools/google_sheet_to_csv.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log.h"

namespace Tavo::Modules {

namespace {

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: it would match at each position and the loop would not
// end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::vector<std::string> SplitNonEmpty(std::string_view text, std::string_view separators) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(separators, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) parts.emplace_back(text.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

}  // namespace

// `quotesAfter` starts as the count of all quotes and falls while walking, so it tells how many
// are still ahead. In a,"b,c",d the first comma has 2 ahead and splits, the quoted one has 1 and
// stays, the last has 0 and splits. The quotes remain in the cells.
std::vector<std::string> SplitCsvLine(std::string_view line) {
    std::size_t quotesAfter = 0;
    for (char c : line)
        if (c == '"') ++quotesAfter;
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == '"') --quotesAfter;
        if (c == ',' && quotesAfter % 2 == 0) {
            cells.push_back(std::move(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(std::move(cell));
    return cells;
}

std::vector<std::string> SplitCsvLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            line += c;
            continue;
        }
        // A pair of different line-end characters is one line end.
        if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != c)
            ++i;
        lines.push_back(std::move(line));
        line.clear();
    }
    // Added even when empty: text that ends in a line end yields a last empty line, and empty text
    // yields one line, which ParseCSV needs for `lines.front()`.
    lines.push_back(std::move(line));
    return lines;
}

std::string GoogleSheetToCSV::GetDocId(std::string_view url) {
    const std::size_t marker = url.find(StartDocIdSearch);
    if (marker == std::string_view::npos) return {};
    const std::size_t start = marker + StartDocIdSearch.size();
    const std::size_t end = url.rfind(EndDocIdSearch);
    // Without a "/" behind the id, the last one found belongs to the marker itself and lies before
    // `start`: "spreadsheets/d/ABC" gives an empty id, "spreadsheets/d/ABC/edit" gives ABC.
    if (end == std::string_view::npos || end < start) return {};
    return std::string(url.substr(start, end - start));
}

std::optional<std::string> GoogleSheetToCSV::GetSheetId(std::string_view url) {
    std::string address(url);
    // The parameter may stand behind a "#", where the decoder would miss it because it looks for
    // the first "?": "edit#gid=5" becomes "edit?gid=5".
    ReplaceAll(address, "#", "?");
    const auto parameters = DecodeQueryParameters(&address);
    const auto found = parameters.find(std::string(SpreadSheetId));
    if (found == parameters.end()) return std::nullopt;
    return found->second;
}

std::map<std::string, std::string> GoogleSheetToCSV::DecodeQueryParameters(
    const std::string* address) {
    if (!address) throw std::invalid_argument("uri");
    std::map<std::string, std::string> parameters;
    const std::size_t query = address->find('?');
    if (query == std::string::npos) return parameters;
    // A fragment turned into a second query ("edit?gid=1#gid=1") separates its
    // parameters with "?", so that counts as a separator too.
    for (const std::string& part :
         SplitNonEmpty(std::string_view(*address).substr(query + 1), "&;?")) {
        // This also cuts values that contain "=", so the loop below joins them again: "a=b=c"
        // becomes key a with value b=c, and a bare "a" gets an empty value.
        const std::vector<std::string> items = SplitNonEmpty(part, "=");
        if (items.empty()) continue;
        std::string value;
        for (std::size_t i = 1; i < items.size(); ++i) {
            if (i > 1) value += '=';
            value += items[i];
        }
        // try_emplace keeps an existing entry, so a repeated key gathers its values in order:
        // "a=1&a=2" gives 1,2.
        auto [slot, added] = parameters.try_emplace(items[0], value);
        if (!added) slot->second += "," + value;
    }
    return parameters;
}

// The base address has to bring the "/" before "spreadsheets/d/". Id ABC and sheet 5 add
// "spreadsheets/d/ABC/export?format=csv&gid=5"; without a sheet id the gid parameter is left out.
std::string GoogleSheetToCSV::ParseGoogleSheetUrl(const SheetImportSettings& settings,
                                                  std::string_view docId,
                                                  const std::optional<std::string>& sheetId) {
    std::string url = settings.spreadsheetBaseAddress;
    url += StartDocIdSearch;
    url += docId;
    url += "/export?format=csv";
    if (sheetId) url += "&gid=" + *sheetId;
    return url;
}

std::string GoogleSheetToCSV::ParseGoogleSheetUrl(const SheetImportSettings& settings,
                                                  std::string_view url) {
    return ParseGoogleSheetUrl(settings, GetDocId(url), GetSheetId(url));
}

SheetRows GoogleSheetToCSV::RowsFromRelayAnswer(std::string_view text) {
    // With exceptions turned off, malformed text comes back as a discarded value, which is tested
    // first so that it gets its own message.
    const nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    if (answer.is_discarded())
        throw std::runtime_error("relay answer is not JSON (expected an array of rows)");
    if (answer.is_null()) throw std::runtime_error("Unknown Error, null Data");
    if (!answer.is_array())
        throw std::runtime_error(std::string("relay answer is a JSON ") + answer.type_name() +
                                 ", expected an array of rows");
    SheetRows rows;
    for (std::size_t r = 0; r < answer.size(); ++r) {
        const auto& row = answer[r];
        if (!row.is_array())
            throw std::runtime_error("relay answer row " + std::to_string(r + 1) +
                                     " is not a list of cells");
        SheetRow cells;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (!row[c].is_string())
                throw std::runtime_error("relay answer row " + std::to_string(r + 1) + " cell " +
                                         std::to_string(c + 1) + " is not text");
            cells.push_back(row[c].get<std::string>());
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

void GoogleSheetToCSV::DownLoadCsv(const SheetImportSettings& settings,
                                   const SheetRequestSender& send, std::string_view url,
                                   bool skipFirstLine,
                                   const std::function<void(SheetRows)>& onComplete,
                                   const std::function<void(std::string)>& onError) {
    const std::string exportUrl = ParseGoogleSheetUrl(settings, url);
    // Only the address is written here; the request built next carries the relay token in its
    // body.
    Engine::Debug::Log("DownloadCSV: " + exportUrl);
    const SheetWebAnswer answer =
        send(AuthoringHelper::GetWebRequestCsvFromAuthUrl(settings, exportUrl));
    if (!answer.error.empty()) {
        Engine::Debug::LogError("Error downloading: " + answer.error);
        if (onError) onError(answer.error);
        return;
    }
    SheetRows rows;
    // The try block covers only the parsing, so an exception thrown by `onComplete` reaches the
    // caller and is not reported through `onError`.
    try {
        rows = RowsFromRelayAnswer(answer.text);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(e.what());
        if (onError) onError(e.what());
        return;
    }
    if (skipFirstLine && !rows.empty()) rows.erase(rows.begin());
    if (onComplete) onComplete(std::move(rows));
}

std::string GoogleSheetToCSV::CleanReturnInCsvTexts(std::string_view text) {
    std::string cleaned(text);
    // Replacing doubled quotes first leaves only quotes that open or close a quoted stretch, which
    // the toggle below relies on.
    ReplaceAll(cleaned, "\"\"", "'");
    if (cleaned.find('"') == std::string::npos) return cleaned;
    // The quotes themselves are not copied, so the later split depends on the markers alone:
    // a,"x,y" becomes a,x<c>y.
    std::string out;
    out.reserve(cleaned.size());
    bool inQuotes = false;
    for (std::size_t i = 0; i < cleaned.size(); ++i) {
        const char c = cleaned[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (inQuotes && c == '\r' && i + 1 < cleaned.size() && cleaned[i + 1] == '\n') {
            // A CRLF line break inside a cell is one break, as the LF alone.
        } else if (inQuotes && c == '\n') {
            out += "<br>";
        } else if (inQuotes && c == ',') {
            out += "<c>";
        } else {
            out += c;
        }
    }
    return out;
}

// Undoes the markers once the cells are split: x<c>y becomes x,y. Quotes are stripped only at the
// two ends, backslashes anywhere. A marker typed as plain text in the sheet is converted as well.
std::string GoogleSheetToCSV::DecodeSpecialCharsFromCSV(std::string_view cell) {
    std::size_t begin = 0, end = cell.size();
    while (begin < end && cell[begin] == '"')
        ++begin;
    while (end > begin && cell[end - 1] == '"')
        --end;
    std::string out;
    for (char c : cell.substr(begin, end - begin))
        if (c != '\\') out += c;
    ReplaceAll(out, "<br>", "\n");
    ReplaceAll(out, "<c>", ",");
    return out;
}

SheetRows GoogleSheetToCSV::ParseCSV(std::string_view text, bool skipFirstLine,
                                     bool cutToHeaderWidth) {
    const std::vector<std::string> lines = SplitCsvLines(CleanReturnInCsvTexts(text));
    // The width comes from the first line even when `skipFirstLine` leaves that line out of the
    // result.
    const std::size_t width = SplitCsvLine(lines.front()).size();
    SheetRows rows;
    for (std::size_t i = skipFirstLine ? 1 : 0; i < lines.size(); ++i) {
        std::vector<std::string> cells = SplitCsvLine(lines[i]);
        // Shorter rows are not padded, so readers must check the cell count before indexing.
        if (cutToHeaderWidth && cells.size() > width) cells.resize(width);
        SheetRow row;
        for (const std::string& cell : cells)
            row.push_back(DecodeSpecialCharsFromCSV(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

SheetWebRequest AuthoringHelper::GetWebRequestCsvFromAuthUrl(const SheetImportSettings& settings,
                                                             std::string_view sheetUrl) {
    SheetWebRequest request;
    request.method = "POST";
    request.url = settings.relayAddress + "/google-middle-man";
    request.headers.emplace_back("Content-Type", "application/json");
    // The "jsonarray" format goes with the array of rows that RowsFromRelayAnswer reads, so the
    // two have to change together.
    const nlohmann::json body = {{"token", settings.relayToken},
                                 {"sheetUrl", std::string(sheetUrl)},
                                 {"format", "jsonarray"}};
    request.body = body.dump();
    return request;
}

}  // namespace Tavo::Modules
