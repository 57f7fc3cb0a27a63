/*
 * Converts sheet cells and headers from text to typed values and looks for rows of uneven length.
 * Each cell conversion returns a value and a flag that says whether to store it; text that does
 * not fit throws instead. A blank number cell stores 0, while a blank enumeration cell leaves the
 * field as it was. The thrown message holds only the cell, and ParseCSVToConfigObject adds the row
 * and column.
 */
#include "devtools/google_sheet_utility.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/charconv.h"
#include "engine/log.h"
#include "util/string_helper.h"

namespace Tavo::Modules {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

[[noreturn]] void NotA(std::string_view kind, std::string_view cell) {
    throw std::invalid_argument(Engine::Json::QuoteForMessage(cell) + " is not " +
                                std::string(kind));
}

template <class T>
bool ReadNumber(std::string_view text, T& value) {
    // from_chars accepts no leading plus sign, so one is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = Engine::FromChars(text.data(), end, value);
    else
        result = std::from_chars(text.data(), end, value);
    // The whole text has to be used up and the value in range: "12abc" fails, and so does "3.5"
    // for an integer, where reading stops at the point.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

std::pair<float, bool> SheetCellToFloat(std::string_view cell) {
    const std::string_view text = TrimBlanks(cell);
    if (text.empty()) return {0.0f, true};
    float value = 0;
    if (!ReadNumber(text, value)) NotA("a number", cell);
    return {value, true};
}

std::pair<std::int32_t, bool> SheetCellToInt(std::string_view cell) {
    const std::string_view text = TrimBlanks(cell);
    if (text.empty()) return {0, true};
    std::int32_t value = 0;
    if (!ReadNumber(text, value)) NotA("a whole number", cell);
    return {value, true};
}

std::pair<bool, bool> SheetCellToBool(std::string_view cell) {
    return {!cell.empty(), true};
}

std::pair<std::string, bool> SheetCellToString(std::string_view cell) {
    return {std::string(cell), true};
}

// Spaces are removed from the cell but not from `names`, and names are tried before numbers. With
// three names, "2" gives 2 and "3" throws.
std::pair<std::int32_t, bool> SheetCellToEnum(std::string_view cell,
                                              const std::vector<std::string>& names) {
    std::string text;
    for (char c : cell)
        if (c != ' ') text += c;
    const std::string_view name = TrimBlanks(text);
    if (name.empty()) return {0, false};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (Engine::Json::EqualsIgnoreCase(names[i], name))
            return {static_cast<std::int32_t>(i), true};
    std::int32_t value = 0;
    if (ReadNumber(name, value) && value >= 0 && static_cast<std::size_t>(value) < names.size())
        return {value, true};
    NotA("one of the allowed names", cell);
}

std::string NormaliseSheetHeader(std::string_view header) {
    std::string key;
    for (char c : StringHelper::RemoveBetweenParenthesis(header))
        if (c != ' ') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Removes tabs and line ends at the edges, since the loop drops only spaces.
    return std::string(TrimBlanks(key));
}

std::optional<std::size_t> GoogleSheetUtility::FindRaggedRow(const SheetRows& rows) {
    if (rows.empty()) return std::nullopt;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // Blank rows are skipped, among them the one-cell row that ParseCSV makes of a final line
        // end. ParseCSV cuts long rows by default, so after such a parse only short ones can show
        // up here.
        const bool blank = std::all_of(rows[r].begin(), rows[r].end(),
                                       [](const std::string& c) { return TrimBlanks(c).empty(); });
        if (!blank && rows[r].size() != rows[0].size()) return r + 1;
    }
    return std::nullopt;
}

void GoogleSheetUtility::DownLoadCsvEditor(std::string_view, const std::function<void(SheetRows)>&,
                                           const std::function<void(std::string)>& onError) {
    Engine::Debug::LogError(AUTHORING_ONLY_MESSAGE);
    if (onError) onError(std::string(AUTHORING_ONLY_MESSAGE));
}

}  // namespace Tavo::Modules
