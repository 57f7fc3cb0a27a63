// wobble-sheets: imports a designer's spreadsheet into a configuration asset.
//   wobble-sheets tables
//   wobble-sheets import --table NAME --asset FILE (--csv FILE | --url ADDRESS)
//                        [--out FILE] [--relay ADDRESS] [--dry-run]
// The header row names the record fields (case and spaces ignored, "(...)" notes
// dropped); every further row is one record. An address is fetched through the relay
// (--relay or WOBBLE_SHEETS_RELAY, token in WOBBLE_SHEETS_TOKEN). Ragged rows, headers
// naming no field and cells of the wrong type stop the import with their row; the
// asset is only written when everything converted. Exit 0 done, 1 import failed,
// 2 wrong options.

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "curl_sender.h"
#include "devtools/google_sheet_to_csv.h"
#include "devtools/google_sheet_utility.h"
#include "engine/log.h"
#include "level_data/custom_level_config.h"

namespace fs = std::filesystem;
using namespace Tavo::Modules;
using Tavo::Features::LevelV2::CustomLevelConfig;
using Tavo::Features::LevelV2::CustomLevelModel;

namespace {

// Thrown by the helpers below for any expected failure and caught once in main, which prints the
// message.
struct ImportFailure {
    std::string message;
};

// Reads in binary mode, so line endings reach the parsers unchanged. An empty file gives an empty
// string, not a failure.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ImportFailure{"cannot read " + path.string()};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written beside the target and renamed over it, so a failed write leaves the old file.
// Only a plain file is replaced: the rename would put the asset in place of a device.
void WriteFileAtomically(const fs::path& path, const std::string& text) {
    // With an error code, status does not throw. A target that does not exist yet passes the check
    // below, so a new file can be created.
    std::error_code kind;
    const fs::file_status target = fs::status(path, kind);
    if (fs::exists(target) && !fs::is_regular_file(target))
        throw ImportFailure{"cannot write " + path.string() + ": it is not a plain file"};
    // The temporary sits in the target's own directory, because a rename cannot cross file
    // systems: levels.json is first written as levels.json.tmp.
    const fs::path temporary = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename. The explicit flush brings out
        // buffered write errors while the old file is still in place.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw ImportFailure{"cannot write " + temporary.string()};
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        // A separate error code keeps the rename's own reason in ec for the message.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw ImportFailure{"cannot write " + path.string() + ": " + ec.message()};
    }
}

// Binds column names to record members. The same shape drives the header check, the conversion and
// the column list printed by the tables command, so a new column is added only here.
SheetRecordShape<CustomLevelModel> CustomLevelShape() {
    SheetRecordShape<CustomLevelModel> s;
    using M = CustomLevelModel;
    s.Field("levelId", &M::levelId)
        .Field("candyObjective", &M::candyObjective)
        .Field("rainbowObjective", &M::rainbowObjective)
        .Field("frozenObjective", &M::frozenObjective)
        .Field("move", &M::move)
        .Enum("customType", &M::customType, {"Replace", "Addition"});
    return s;
}

std::string FieldNames(const SheetRecordShape<CustomLevelModel>& shape) {
    std::string names;
    for (const auto& f : shape.Fields())
        names += (names.empty() ? "" : ", ") + f.name;
    return names;
}

// Turns layout mistakes into messages with positions before any cell is converted. The empty check
// must come first, since the later steps read rows[0].
void CheckShape(const SheetRows& rows, const std::string& source,
                const SheetRecordShape<CustomLevelModel>& shape) {
    // Input without content may arrive as no rows at all or as one row holding a single empty
    // cell; both count as a missing header.
    if (rows.empty() || (rows.size() == 1 && rows[0].size() == 1 && rows[0][0].empty()))
        throw ImportFailure{source + ": no header row"};
    // The row number found is 1-based, hence the minus one when indexing: row 3 is rows[2].
    if (auto ragged = GoogleSheetUtility::FindRaggedRow(rows))
        throw ImportFailure{source + ": row " + std::to_string(*ragged) + " has " +
                            std::to_string(rows[*ragged - 1].size()) + " cells, the header has " +
                            std::to_string(rows[0].size())};
    for (std::size_t c = 0; c < rows[0].size(); ++c)
        if (!shape.FindByHeader(rows[0][c]))
            throw ImportFailure{source + ": row 1, column " + std::to_string(c + 1) + " " +
                                Engine::Json::QuoteForMessage(rows[0][c]) +
                                " names no field (fields: " + FieldNames(shape) + ")"};
}

// Downloads the sheet and returns its rows, or throws with the reported error. It needs a relay
// address, which main has already insisted on.
SheetRows FetchRows(const std::string& url, const std::string& relay) {
    SheetImportSettings settings;
    const std::size_t marker = url.find(GoogleSheetToCSV::StartDocIdSearch);
    if (marker == std::string::npos || GoogleSheetToCSV::GetDocId(url).empty())
        throw ImportFailure{"no document id in " + url + " (expected .../spreadsheets/d/ID/...)"};
    // The part of the address before the document marker becomes the base address, so the host
    // comes from what the user typed.
    settings.spreadsheetBaseAddress = url.substr(0, marker);
    settings.relayAddress = relay;
    // getenv returns null when the variable is unset, and the settings then keep their default
    // token.
    if (const char* token = std::getenv("WOBBLE_SHEETS_TOKEN")) settings.relayToken = token;
    SheetRows rows;
    std::string error;
    bool done = false;
    // The callbacks write to locals by reference, so they must run before this call returns, which
    // is why a blocking sender is passed in. Success is tracked by done rather than by the rows,
    // so an empty result is not mistaken for a failed download.
    GoogleSheetToCSV::DownLoadCsv(
        settings, WobbleSheets::SendBlocking, url, false,
        [&](SheetRows r) {
            rows = std::move(r);
            done = true;
        },
        [&](std::string e) { error = std::move(e); });
    if (!done) throw ImportFailure{"download of " + url + " failed: " + error};
    return rows;
}

// Filled by the option parser. An empty csv, url, out or relay means the option was not given, and
// Import chooses its input and output by that.
struct ImportOptions {
    std::string table;
    fs::path asset;
    fs::path csv;
    std::string url;
    fs::path out;
    std::string relay;
    bool dryRun = false;
};

// Works on a copy of the table and touches the disk last, so a failure in reading, checking or
// converting leaves the asset as it was.
void Import(const ImportOptions& o) {
    if (o.table != "custom-levels")
        throw ImportFailure{"unknown table \"" + o.table + "\" (see wobble-sheets tables)"};
    Engine::Json::ReadReport report;
    auto config = Engine::Json::FromJson<CustomLevelConfig>(ReadFile(o.asset), &report);
    if (!config) throw ImportFailure{o.asset.string() + ": not a JSON configuration asset"};
    // The asset is later written back whole from config, so a single reading issue stops the
    // import here; only the first one is shown.
    if (!report.Empty())
        throw ImportFailure{o.asset.string() + ": " + report.Issues()[0].path + ": " +
                            report.Issues()[0].message};

    const auto shape = CustomLevelShape();
    const std::string source = o.csv.empty() ? o.url : o.csv.string();
    const SheetRows rows = o.csv.empty()
                               ? FetchRows(o.url, o.relay)
                               : GoogleSheetToCSV::ParseCSV(ReadFile(o.csv), false, false);
    CheckShape(rows, source, shape);

    // The sheet holds the plain numbers; lists a sheet cannot hold (tie squares,
    // colour objectives, containers) stay with the level they belonged to.
    std::vector<CustomLevelModel> imported = config->customLevelData;
    SheetImportReport result;
    // Conversion errors are rethrown with the file or address in front, in the one type main
    // catches.
    try {
        result =
            GoogleSheetUtility::ParseCSVToConfigObject(rows, "custom-levels", shape, imported, {});
    } catch (const SheetParseError& e) {
        throw ImportFailure{source + ": " + e.what()};
    }
    // config still holds the old records here, so each imported level can look up its predecessor
    // by levelId. A level with no predecessor keeps the lists it has. This loop must stay ahead of
    // the move below.
    for (auto& model : imported)
        if (const CustomLevelModel* old = config->GetCustomLevelModel(model.levelId)) {
            model.particularColorObjectives = old->particularColorObjectives;
            model.levelItemContainers = old->levelItemContainers;
            model.tieSquareData = old->tieSquareData;
        }
    // Counted after the lists are restored and before the move, while the old and new tables both
    // exist.
    const int changes = GoogleSheetUtility::CalculateChange(&config->customLevelData, &imported);
    config->customLevelData = std::move(imported);
    const fs::path out = o.out.empty() ? o.asset : o.out;
    // A dry run skips only this step; the checks, the conversion and the count have already run.
    if (!o.dryRun) WriteFileAtomically(out, Engine::Json::ToJson(*config, 2) + "\n");
    std::cout << "custom-levels: " << config->customLevelData.size() << " records from " << source
              << ", " << changes << " changed"
              << (o.dryRun ? " (dry run, nothing written)" : ", written to " + out.string())
              << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    Engine::Debug::SetStderrEnabled(false);
    CLI::App app{"wobble-sheets: imports a spreadsheet into a configuration asset"};
    // Exactly one subcommand is needed, so running the tool bare ends as a parse error.
    app.require_subcommand(1);
    auto* tables = app.add_subcommand("tables", "list the tables and the columns they take");
    // The options below store into this object during parsing, so it has to outlive app.parse.
    ImportOptions o;
    auto* import = app.add_subcommand("import", "import a CSV file or a sheet address");
    import->add_option("--table", o.table, "table to fill (see tables)")->required();
    import->add_option("--asset", o.asset, "configuration asset (JSON) holding the table")
        ->required()
        ->check(CLI::ExistingFile);
    auto* csv =
        import->add_option("--csv", o.csv, "CSV file, header row first")->check(CLI::ExistingFile);
    auto* url = import->add_option("--url", o.url, "sheet address .../spreadsheets/d/ID/...");
    // Rules out giving both inputs; giving neither is caught after parsing.
    csv->excludes(url);
    import->add_option("--out", o.out, "where to write (default: the asset itself)");
    import->add_option("--relay", o.relay, "relay address for --url")
        ->envname("WOBBLE_SHEETS_RELAY");
    import->add_flag("--dry-run", o.dryRun, "check and count changes without writing");
    try {
        app.parse(argc, argv);
        // Thrown inside the try so these errors are printed and mapped to an exit code like the
        // parser's own. The parsed test keeps the tables command from asking for import options.
        if (import->parsed() && o.csv.empty() && o.url.empty())
            throw CLI::RequiredError("--csv or --url");
        // Checked after parsing because the relay may also have come from the environment
        // variable.
        if (import->parsed() && !o.url.empty() && o.relay.empty())
            throw CLI::RequiredError("--relay (or WOBBLE_SHEETS_RELAY) for --url");
    } catch (const CLI::ParseError& e) {
        // A help request arrives here as a parse error too, with exit code 0; the library's other
        // codes are folded into 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // Needs no asset or network, since the names come straight from the shape.
    if (tables->parsed()) {
        std::cout << "custom-levels  per-level overrides (custom_level_config.json): "
                  << FieldNames(CustomLevelShape()) << "\n";
        return 0;
    }
    try {
        Import(o);
    } catch (const ImportFailure& e) {
        std::cerr << "wobble-sheets: " << e.message << "\n";
        return 1;
    }
    return 0;
}
