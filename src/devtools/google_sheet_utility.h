#pragma once
// Spreadsheet rows into a typed list of records: the header row names the fields,
// every further row becomes one record. Records declare which fields a sheet may fill
// with a SheetRecordShape; the list is compared with its old content through the
// record's JSON shape to count what changed.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "devtools/google_sheet_to_csv.h"
#include "engine/json_record.h"
#include "engine/log.h"

namespace Tavo::Modules {

// A cell that does not convert to its field's type; `what()` names row, column and cell.
class SheetParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Cell conversions. Each returns the value and whether to store it; a cell that is no
// number of that type throws std::invalid_argument naming the cell.
std::pair<float, bool> SheetCellToFloat(std::string_view cell);
std::pair<std::int32_t, bool> SheetCellToInt(std::string_view cell);
// Any text, "false" too, is true; only an empty cell is false.
std::pair<bool, bool> SheetCellToBool(std::string_view cell);
std::pair<std::string, bool> SheetCellToString(std::string_view cell);
// Spaces removed; empty stores nothing; a name (ignoring case) or a number of `names`.
std::pair<std::int32_t, bool> SheetCellToEnum(std::string_view cell,
                                              const std::vector<std::string>& names);
// A header cell as a field key: first "(...)" removed, spaces removed, lower case.
std::string NormaliseSheetHeader(std::string_view header);

template <class T>
class SheetRecordShape {
public:
    using Setter = std::function<void(T&, std::string_view cell)>;
    struct FieldInfo {
        std::string name;
        Setter set;
    };

    SheetRecordShape& Field(std::string name, float T::*member) {
        return Add(std::move(name), [member](T& r, std::string_view c) {
            if (auto [v, store] = SheetCellToFloat(c); store) r.*member = v;
        });
    }
    SheetRecordShape& Field(std::string name, std::int32_t T::*member) {
        return Add(std::move(name), [member](T& r, std::string_view c) {
            if (auto [v, store] = SheetCellToInt(c); store) r.*member = v;
        });
    }
    SheetRecordShape& Field(std::string name, bool T::*member) {
        return Add(std::move(name), [member](T& r, std::string_view c) {
            if (auto [v, store] = SheetCellToBool(c); store) r.*member = v;
        });
    }
    SheetRecordShape& Field(std::string name, std::string T::*member) {
        return Add(std::move(name), [member](T& r, std::string_view c) {
            if (auto [v, store] = SheetCellToString(c); store) r.*member = std::move(v);
        });
    }
    // An enumeration; `names` lists its members by value, from 0.
    template <class E>
    requires std::is_enum_v<E> SheetRecordShape& Enum(std::string name, E T::*member,
                                                      std::vector<std::string> names) {
        return Add(std::move(name), [member, names = std::move(names)](T& r, std::string_view c) {
            if (auto [v, store] = SheetCellToEnum(c, names); store) r.*member = static_cast<E>(v);
        });
    }
    // A list field: each row's cell is appended, converted like a single field.
    SheetRecordShape& Field(std::string name, std::vector<std::int32_t> T::*member) {
        return Add(std::move(name), [member](T& r, std::string_view c) {
            (r.*member).push_back(SheetCellToInt(c).first);
        });
    }
    SheetRecordShape& Field(std::string name, std::vector<std::string> T::*member) {
        return Add(std::move(name), [member](T& r, std::string_view c) {
            (r.*member).push_back(SheetCellToString(c).first);
        });
    }

    const std::vector<FieldInfo>& Fields() const { return m_fields; }
    // The first field whose lower-case name equals the normalised header, or nullptr.
    const FieldInfo* FindByHeader(std::string_view header) const {
        const std::string key = NormaliseSheetHeader(header);
        for (const FieldInfo& f : m_fields)
            if (!key.empty() && Engine::Json::EqualsIgnoreCase(f.name, key)) return &f;
        return nullptr;
    }

private:
    SheetRecordShape& Add(std::string name, Setter set) {
        m_fields.push_back({std::move(name), std::move(set)});
        return *this;
    }
    std::vector<FieldInfo> m_fields;
};

// What an import found besides the records.
struct SheetImportReport {
    int changeCount = 0;
    std::vector<std::string> unmappedHeaders;  // "column 3 \"Foo\"", in column order
};

class GoogleSheetUtility {
public:
    // |old count - new count| plus the positions below the smaller count whose JSON
    // texts differ; an absent list counts as its partner's size.
    template <Engine::Json::Record T>
    static int CalculateChange(const std::vector<T>* oldList, const std::vector<T>* newList) {
        if (!oldList) return newList ? static_cast<int>(newList->size()) : 0;
        if (!newList) return static_cast<int>(oldList->size());
        const std::size_t common = std::min(oldList->size(), newList->size());
        int changes = static_cast<int>(std::max(oldList->size(), newList->size()) - common);
        for (std::size_t i = 0; i < common; ++i)
            if (Engine::Json::ToJson((*oldList)[i]) != Engine::Json::ToJson((*newList)[i]))
                ++changes;
        return changes;
    }

    // Fills `list` from `rows` (header first). On a cell that does not convert, throws
    // SheetParseError with its sheet row (the header is row 1) and `list` is unchanged.
    template <Engine::Json::Record T>
    static SheetImportReport ParseCSVToConfigObject(
        const SheetRows& rows, std::string_view objectName, const SheetRecordShape<T>& shape,
        std::vector<T>& list, const std::function<void(bool)>& onLoadComplete) {
        SheetImportReport report;
        if (rows.empty()) throw SheetParseError("the sheet has no header row");
        std::vector<const typename SheetRecordShape<T>::FieldInfo*> columns;
        for (std::size_t c = 0; c < rows[0].size(); ++c) {
            columns.push_back(shape.FindByHeader(rows[0][c]));
            if (!columns.back())
                report.unmappedHeaders.push_back("column " + std::to_string(c + 1) + " " +
                                                 Engine::Json::QuoteForMessage(rows[0][c]));
        }
        std::vector<T> filled;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            T record{};
            bool anyCell = false;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                if (!columns[c]) continue;
                const std::string_view cell =
                    c < rows[r].size() ? std::string_view(rows[r][c]) : std::string_view();
                if (cell.find_first_not_of(" \t") != std::string_view::npos) anyCell = true;
                try {
                    columns[c]->set(record, cell);
                } catch (const std::exception& e) {
                    throw SheetParseError("row " + std::to_string(r + 1) + ", column " +
                                          std::to_string(c + 1) + " (" + columns[c]->name +
                                          "): " + e.what());
                }
            }
            if (anyCell) filled.push_back(std::move(record));
        }
        if (onLoadComplete) onLoadComplete(true);
        report.changeCount = CalculateChange(&list, &filled);
        Engine::Debug::Log(std::string(objectName) +
                           " Change Count: " + std::to_string(report.changeCount));
        list = std::move(filled);
        return report;
    }

    // The sheet row (1-based, header row 1) of the first non-blank row whose cell count
    // differs from the header's, or none.
    static std::optional<std::size_t> FindRaggedRow(const SheetRows& rows);

    // The authoring download entry point. The shipped game has no authoring
    // environment: this only reports so, through the log and `onError`.
    static void DownLoadCsvEditor(std::string_view url,
                                  const std::function<void(SheetRows)>& onComplete,
                                  const std::function<void(std::string)>& onError);
    static constexpr std::string_view AUTHORING_ONLY_MESSAGE =
        "Spreadsheet download must be used in the authoring tools (wobble-sheets)";
};

}  // namespace Tavo::Modules
