// wobble-scenario: plays a level from a script of actions, headless, and writes
// the level definition, every event of the three buses and the final board as JSON
// lines. Same scenario and seed, same bytes.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "app/display.h"
#include "app/replay_recorder.h"
#include "board/level_controller.h"
#include "board/tutorial.h"
#include "board_json.h"
#include "devtools/cheat_code_view.h"
#include "devtools/module_controller.h"
#include "editor_action.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "framework/event_tap.h"
#include "headless/container_notation.h"
#include "headless/headless_level.h"
#include "headless/scratch_data_folder.h"
#include "level_data/asset_locator.h"
#include "level_data/level_check.h"
#include "level_data/level_data_adapter.h"

namespace {

using namespace Tavo::Features::GamePlay;
using WobbleScenario::Json;

// Handed to the command line parser as its footer, so --help prints it as it stands here. The
// top-level keys it describes must match the list of known keys in main, which refuses others.
const char* kFormat = R"(Scenario (JSON object):
  "level"        level document: a file path (relative to the working folder,
                 else to the scenario's folder), or the document itself inline.
                 Omitted: the shipped catalogue plays "levelNumber".
  "levelNumber"  the player's level number to play it as (default 2; level 1 has
                 999 moves, the predefined spawns and the first-play tutorial).
  "seed"         random seed (default 1; --seed overrides).
  "overrides"    apply the shipped per-level overrides and tie squares for the
                 level number (default true).
  "prepared"     contents handed out first, in order: compact text such as
                 "RR/BB" ("top row/bottom row"; R G B Y P O C M L K = Color1..10,
                 * rainbow, $ candy, . free; "F2:RG/BY" frozen level 2, "W1"
                 wooden box) or a document ItemContainerData object.
  "actions"      list, run in order:
                   {"drop": c}              wait until a container is held and a
                                            release is accepted, press and release
                                            over column c
                   {"pointerDown": [x, y]}  pointer events at world points
                   {"drag": [x, y]}
                   {"pointerUp": [x, y]}
                   {"booster": "RainbowBlock"|"Shuffle"|"AddMoves"|"RemoveLines"}
                   {"wait": s}              run s seconds of game time
                   {"frames": n}            run n frames
                   {"screenshot": "f.png"}  draw the board as it is now to a PNG
                                            (540 x 1170; relative to the working
                                            folder)
                   {"untilStill": true}     run until no cascade runs, nothing
                                            falls and a container is held (or the
                                            level is decided)
                   {"panel": "open"}        open the developer panel as a tester
                                            does (corner taps, today's code);
                                            "close" hides it again
                   {"cheat": "Set LEVEL_WIN"}  run a panel entry by its text, or
                   {"cheat": {"entry": "Set Level", "inputs": ["12"]}}
                   {"cheat": {"entry": "AB Test Config", "option": "name"}}
                   {"editor": {"open": 12}}  open the level editor on level 12
                   {"editor": {"paint": [c, r, qx, qy], "colour": "Color2"}}
                                            paint a quarter of cell (c, r) (or
                                            "candy": true, or "erase": true)
                   {"editor": {"cell": [c, r], "kind": "Iced", "level": 2}}
                                            make the cell's container Clear,
                                            Normal, Iced or Wooden
                   {"editor": {"moves": 30}}, {"editor": {"size": [w, h]}}
                   {"editor": "testPlay"}   play the edited level now
                   {"editor": {"save": "f.json"}}  save the document (refused
                                            while the lint has errors)
                   {"editor": "close"}
                                            each prints {"type":"editor",...}:
                                            status, dirty flag, lint issues
  "maxFrames"    frame budget of each waiting action (default 20000).
  "replay"       what the game recorded (replays/ in its data folder): the
                 level's documentHash and levelSeed, the contents and shuffle
                 outcomes handed out again in order, and the board it ended on
                 (see --replay).

Output, one JSON object per line:
  {"type":"level", ...}   the runtime definition after loading: grid, moves,
                          objectives, item and colour weights in order, start
                          containers, predefined spawns
  {"type":"event","frame":f,"time":t,"bus":"controller|dispatcher|observer",
   "name":"...","payload":...}   every raise, in order, from the load on
  {"type":"board", ...}   the final board: each occupied node with container kind,
                          level and blocks (kind, colour, slots), the held
                          container, moves left, objectives left, level state,
                          win and first loss
Problems with the scenario go to stderr; the exit code is 0 on success, 1 for a
scenario that cannot be run, 2 when an action could not be carried out, 3 when a
replay ended on another board than the one it recorded.)";

// The spelling must match exactly, case included. The words are those HelperName prints, so a
// booster reads the same in the scenario and in a dispatcher event.
std::optional<Tavo::Features::Common::HelperType> ParseHelper(const std::string& name) {
    using H = Tavo::Features::Common::HelperType;
    if (name == "RainbowBlock") return H::RainbowBlock;
    if (name == "Shuffle") return H::Shuffle;
    if (name == "AddMoves") return H::AddMoves;
    if (name == "RemoveLines") return H::RemoveLines;
    return std::nullopt;
}

// Takes exactly two numbers, whole or not, and puts the point at z = 0. Anything else gives
// nullopt, which main reports as a problem with the action.
std::optional<Engine::Vector3> ParsePoint(const Json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return std::nullopt;
    return Engine::Vector3{j[0].get<float>(), j[1].get<float>(), 0.0f};
}

using ShuffleMoves = std::vector<NormalLevelController::ShuffleMove>;

// A replay's "shuffles": per shuffle, its moves as {"from": [x, y], "to": [x, y]}.
bool ReadShuffles(const Json& j, std::deque<ShuffleMoves>& out) {
    // Stops at the first malformed entry and returns false. Shuffles read before it are already in
    // `out` by then, so a caller must drop the queue on failure; main ends the run.
    if (!j.is_array()) return false;
    // Checks type and range on the 64-bit value before narrowing to int. Coordinates from 0 to
    // 1000 pass, while -1 and 1001 are refused; whether the cell lies on the board is not tested
    // here.
    auto cell = [](const Json& p, Engine::Vector2Int& v) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() ||
            !p[1].is_number_integer())
            return false;
        const auto x = p[0].get<std::int64_t>(), y = p[1].get<std::int64_t>();
        if (x < 0 || y < 0 || x > 1000 || y > 1000) return false;
        v = {static_cast<int>(x), static_cast<int>(y)};
        return true;
    };
    for (const Json& shuffle : j) {
        if (!shuffle.is_array()) return false;
        ShuffleMoves moves;
        for (const Json& move : shuffle) {
            NormalLevelController::ShuffleMove m;
            // The order of the tests matters: the keys must be known to exist before operator[]
            // reads them from a const object.
            if (!move.is_object() || !move.contains("from") || !move.contains("to") ||
                !cell(move["from"], m.from) || !cell(move["to"], m.to))
                return false;
            moves.push_back(m);
        }
        // A shuffle with no moves is pushed as well. It keeps its place in the queue, so the
        // shuffles behind it still line up with their turns.
        out.push_back(std::move(moves));
    }
    return true;
}

std::optional<LevelItemContainer> ParsePrepared(const Json& j, std::string& error) {
    // Compact text takes a parser of its own, which writes its reason straight into `error`.
    if (j.is_string()) return ParseContainerContent(j.get<std::string>(), &error);
    Engine::Json::ReadReport report;
    ItemContainerData data;
    // The reader fills `data` and notes what it could not accept in `report`; a single note is
    // enough to refuse the whole content.
    if (j.is_object()) Engine::Json::FromTree(Engine::Json::Tree(j), data, &report);
    if (!j.is_object() || !report.Empty()) {
        error = "prepared content must be a compact text or an ItemContainerData object";
        return std::nullopt;
    }
    // The document form still has to be converted to the runtime form, and that can come up empty
    // even when the object was well formed.
    auto content = LevelDataAdapter::ConvertLevelItemContainer(data);
    if (!content) error = "prepared content holds no block";
    return content;
}

// Returns the exit code for a scenario that cannot be run, so a caller can print and leave main in
// one statement.
int Fail(const std::string& message) {
    std::cerr << "wobble-scenario: " << message << "\n";
    return 1;
}

// A JSON value as it is written, cut for a message.
std::string Shown(const Json& j) {
    // Indent -1 keeps the value on one line, and the replace handler swaps broken UTF-8 for a
    // substitute character where the default handler would throw in the middle of reporting an
    // error.
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 40) + "…";
    return text;
}

// The panel opened as a tester does: eight releases in the enabled corners, then
// the code of the day typed into its field.
void OpenPanel(Tavo::Modules::CheatCodeView& panel) {
    // The screen size that the release positions refer to; it equals the size the scenario format
    // gives for screenshots.
    const float w = 540.0f, h = 1170.0f;
    // Seven releases at (5, 5), then the eighth in the opposite corner at (535, 1165). The order
    // is part of the gesture.
    for (int i = 0; i < 7; ++i)
        panel.Panel().OnPointerReleased(5.0f, 5.0f, w, h);
    panel.Panel().OnPointerReleased(w - 5.0f, h - 5.0f, w, h);
    // The code is typed only if the panel is asking for it now, so a panel in another state is
    // left as it is.
    if (panel.Panel().GetState() == Tavo::Modules::ShowCheatCodeState::ShowPasswordInput)
        panel.Panel().SetPasswordInput(panel.TodaysCode());
}

// Runs a panel entry: "text" or {"entry": text, "inputs": [...], "option": text}.
bool RunCheat(const Json& cheat, std::string& why) {
    // Both the controller and its panel can be missing, and the result is then a reason in `why`,
    // not a crash.
    auto* modules = Tavo::Modules::ModuleController::instance;
    if (!modules || !modules->cheatCode) {
        why = "this scene has no developer panel";
        return false;
    }
    std::string entry;
    // Stays empty unless the scenario names an option, so RunEntry can tell no option from an
    // empty text.
    std::optional<std::string> option;
    std::vector<std::string> inputs;
    if (cheat.is_string()) {
        entry = cheat.get<std::string>();
    } else if (cheat.is_object() && cheat.contains("entry") && cheat["entry"].is_string()) {
        entry = cheat["entry"].get<std::string>();
        if (cheat.contains("option")) {
            if (!cheat["option"].is_string()) {
                why = "\"option\" takes the text of a dropdown option";
                return false;
            }
            option = cheat["option"].get<std::string>();
        }
        // A missing "inputs" counts as an empty list. A lone text or number works as a list of
        // one, because a JSON scalar iterates over itself once.
        for (const Json& input : cheat.value("inputs", Json::array())) {
            // Inputs reach the entry as texts, so the number 12 and the text "12" arrive alike.
            if (input.is_string())
                inputs.push_back(input.get<std::string>());
            else if (input.is_number())
                inputs.push_back(input.dump());
            else {
                why = "\"inputs\" holds texts or numbers";
                return false;
            }
        }
    } else {
        why =
            "\"cheat\" takes an entry text or {\"entry\": text, \"inputs\": [...], "
            "\"option\": text}";
        return false;
    }
    if (!modules->cheatCode->RunEntry(entry, option, inputs)) {
        why = modules->cheatCode->Entries().GetCheatCodeParam(entry)
                  ? "the entry \"" + entry + "\" has no option " + Shown(Json(*option))
                  : "no panel entry \"" + entry + "\"";
        return false;
    }
    return true;
}

// Limits of the scenario's numbers: far beyond any real use, well inside an int.
constexpr std::int64_t kMaxLevelNumber = 100000;
constexpr std::int64_t kMaxFrameBudget = 10'000'000;  // about 46 hours of play
// The frame budget in seconds at 60 frames each: 10,000,000 / 60 is about 166,667, so the longest
// "wait" and the longest "frames" cover the same stretch of play.
constexpr double kMaxWaitSeconds = kMaxFrameBudget / 60.0;

// A whole JSON number from `lo` to `hi`; otherwise nullopt with `error` saying
// which values `what` takes. 3.0 counts as whole, 2.7 and true do not.
std::optional<std::int64_t> WholeNumber(const Json& j, std::int64_t lo, std::int64_t hi,
                                        const std::string& what, std::string& error) {
    // The parser stores 5 as unsigned, -5 as signed and 5.0 as a double, hence three branches. `n`
    // stays empty when the value cannot be taken over exactly.
    std::optional<std::int64_t> n;
    if (j.is_number_unsigned()) {
        // Compared as unsigned before converting, so a number above the signed 64-bit range is not
        // wrapped into one that looks valid.
        if (j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)) n = j.get<std::int64_t>();
    } else if (j.is_number_integer()) {
        n = j.get<std::int64_t>();
    } else if (j.is_number_float()) {
        // The range is tested before the cast, because converting a double that does not fit the
        // integer type is undefined. With limits 0 to 5, 3.0 becomes 3 while 2.7 and 1e30 leave
        // `n` empty.
        const double d = j.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d && d >= static_cast<double>(lo) &&
            d <= static_cast<double>(hi))
            n = static_cast<std::int64_t>(d);
    }
    // The lower limit of the unsigned branch and both limits of the signed one are enforced here,
    // so -3 against a range from 0 ends up in this message.
    if (!n || *n < lo || *n > hi) {
        error = what + " takes a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", found " + Shown(j);
        return std::nullopt;
    }
    return n;
}

// Reads `key` of the scenario as a whole number (its default when absent).
bool ReadWhole(const Json& scenario, const char* key, std::int64_t lo, std::int64_t hi,
               std::int64_t& value, std::string& error) {
    // An absent key is no error and leaves `value` alone, so the caller must set the default
    // beforehand.
    if (!scenario.contains(key)) return true;
    auto n = WholeNumber(scenario[key], lo, hi, "\"" + std::string(key) + "\"", error);
    // Written only on success; after a failure `value` still holds the default and `error` the
    // reason.
    if (n) value = *n;
    return n.has_value();
}

// Drops a container over `column`, saying why when none was dropped.
template <class Problem>
void DropAt(HeadlessLevel& level, int column, int maxFrames, Problem& problem) {
    // Two separate stages can fail: getting ready to drop, and the drop itself. Each is given the
    // full frame budget. `problem` is a template parameter because main passes a lambda, whose
    // type has no name.
    if (!level.WaitUntilReadyToDrop(maxFrames)) {
        // A failed wait has two causes, and a decided level is told apart from a used-up budget,
        // since raising "maxFrames" helps only with the second.
        if (level.IsDecided())
            problem("no container can be dropped: the level is already " +
                    std::string(level.IsWon() ? "won" : "lost"));
        else
            problem("no container was ready to drop within " + std::to_string(maxFrames) +
                    " frames");
        return;
    }
    if (level.Drop(column, maxFrames)) return;
    // Looked at after a refused drop, just to choose the message. The tutorial pointer may be
    // null.
    const auto* tutorial = level.Controller().firstPlayTutorial;
    if (tutorial && tutorial->IsRunning())
        problem("the first-play tutorial takes the first drop over column 0 only, not column " +
                std::to_string(column));
    else
        problem("the drop over column " + std::to_string(column) + " was not accepted");
}

// The shipped configuration, read and checked once per process and copied for each
// run. The tool runs once, but the scenario fuzzer calls this main over and over,
// and reading the catalogue and checking its overrides was most of each run.
std::shared_ptr<Tavo::GameConfig> ShippedConfig() {
    // Keyed by the assets folder, so a later call in the same process with another --assets reads
    // its own configuration and does not get the earlier one.
    static std::map<std::filesystem::path, std::shared_ptr<const Tavo::GameConfig>> loaded;
    // A reference into the map: the first use of a folder creates an empty slot, and the load
    // below fills it.
    auto& slot = loaded[Tavo::AssetLocator::AssetsRoot()];
    if (!slot) slot = Tavo::GameConfig::Load();
    // Each run gets its own outer object because main may replace its customLevelConfig. Done on
    // the cached one, a run with "overrides": false would strip the overrides from later runs.
    return std::make_shared<Tavo::GameConfig>(*slot);
}

}  // namespace

// Most of the scenario is checked before the runtime is configured, and a fault found up to the
// end of loading returns 1. After that a failing action sets the exit code to 2 and play goes on
// with the next one, so the final board is still printed. A replay is compared last.
int main(int argc, char** argv) {
    CLI::App cli{"wobble-scenario - play a level from a script, headless, and print what happened"};
    cli.footer(kFormat);
    std::string scenarioPath;
    std::string assets;
    // Optional, so that --seed 0 differs from no --seed at all.
    std::optional<uint32_t> seedOverride;
    bool verbose = false;
    std::string replayPath;
    cli.add_option("scenario", scenarioPath, "scenario file (JSON), '-' for standard input");
    cli.add_option("--replay", replayPath,
                   "a replay the game saved (replays/ in its data folder): plays it and checks "
                   "that it ends on the recorded board (exit 3 when not)");
    cli.add_option("--assets", assets, "assets folder (default: the installed or source one)");
    cli.add_option("--seed", seedOverride, "random seed, overriding the scenario's");
    cli.add_flag("--verbose", verbose, "echo the engine log to stderr");
    // The macro returns from main by itself on --help or a bad argument, with the parser's own
    // exit code.
    CLI11_PARSE(cli, argc, argv);
    // The replay file takes the place of the scenario file and runs through the same reading and
    // checks. The flag is kept to insist on a "replay" part later.
    const bool replayOnly = !replayPath.empty();
    if (replayOnly && !scenarioPath.empty()) return Fail("give a scenario or --replay, not both");
    if (replayOnly) scenarioPath = replayPath;
    if (scenarioPath.empty()) return Fail("no scenario given (see --help)");

    // Both bounded like every text the game reads: a pipe that never ends (or a
    // huge file) is refused with the limit instead of filling the memory.
    std::string text;
    std::string readError;
    if (scenarioPath == "-") {
        std::optional<std::string> in = Tavo::AssetLocator::ReadStream(std::cin, &readError);
        if (!in) return Fail("cannot read the scenario from standard input: " + readError);
        text = std::move(*in);
    } else if (std::optional<std::string> file =
                   Tavo::AssetLocator::ReadText(scenarioPath, &readError)) {
        text = std::move(*file);
    } else {
        return Fail("cannot read " + scenarioPath + ": " + readError);
    }
    // A failed parse must leave at least one issue in the report, since the message takes the
    // first.
    Engine::Json::ReadReport parseReport;
    std::optional<Json> parsed = Engine::Json::Parse(text, &parseReport);
    if (!parsed) return Fail(scenarioPath + ": " + parseReport.Issues().front().message);
    if (!parsed->is_object())
        return Fail(scenarioPath + ": expected a scenario object, found " +
                    Engine::Json::KindName(*parsed));
    // Const from here on, so operator[] cannot add a key by accident; in return each key must be
    // known to exist before it is read.
    const Json scenario = std::move(*parsed);
    static const std::vector<std::string> kKeys = {
        "level", "levelNumber", "seed", "overrides", "prepared", "actions", "maxFrames", "replay"};
    // Refusing unknown keys catches slips: "sede": 7 ends the run with a message, where ignoring
    // it would quietly play with seed 1.
    for (auto it = scenario.begin(); it != scenario.end(); ++it)
        if (std::find(kKeys.begin(), kKeys.end(), it.key()) == kKeys.end())
            return Fail("unknown scenario key \"" + it.key() + "\" (see --help)");

    Engine::Debug::SetStderrEnabled(verbose);
    // Must come before ShippedConfig, which loads from the assets root and files its cache under
    // it.
    if (!assets.empty()) Tavo::AssetLocator::SetAssetsRoot(assets);
    std::string error;
    // Defaults for absent keys, held in 64 bits so that the limits can be tested before anything
    // is narrowed.
    std::int64_t levelNumberValue = 2;
    std::int64_t seedValue = 1;
    std::int64_t maxFramesValue = 20000;
    if (!ReadWhole(scenario, "levelNumber", 1, kMaxLevelNumber, levelNumberValue, error) ||
        !ReadWhole(scenario, "seed", 0, std::numeric_limits<std::uint32_t>::max(), seedValue,
                   error) ||
        !ReadWhole(scenario, "maxFrames", 1, kMaxFrameBudget, maxFramesValue, error))
        return Fail(error);
    // Tested here because value() below throws when the stored type does not convert to bool.
    if (scenario.contains("overrides") && !scenario["overrides"].is_boolean())
        return Fail("\"overrides\" takes true or false, found " + Shown(scenario["overrides"]));
    // The casts here and below lose nothing, as the limits checked above fit the narrower types;
    // the seed limit, 4294967295, is the largest 32-bit value.
    const int levelNumber = static_cast<int>(levelNumberValue);
    // The command line wins over the scenario, also when it gives 0.
    const uint32_t seed = seedOverride.value_or(static_cast<uint32_t>(seedValue));
    const int maxFrames = static_cast<int>(maxFramesValue);
    const bool overrides = scenario.value("overrides", true);

    // Kept beside `config`, because a level document is laid over the shipped configuration.
    std::shared_ptr<Tavo::GameConfig> shipped = ShippedConfig();
    std::shared_ptr<Tavo::GameConfig> config = shipped;
    if (scenario.contains("level")) {
        std::string document;
        const Json& level = scenario["level"];
        if (level.is_string()) {
            std::filesystem::path path = level.get<std::string>();
            // The error-code form: a path the system refuses (too long) must not throw.
            std::error_code missing;
            // The working folder is tried first, then the folder of the scenario: for runs/a.json,
            // a missing l.json is looked up as runs/l.json. A scenario from standard input has no
            // folder, so its path stays as given.
            if (path.is_relative() && !std::filesystem::exists(path, missing) &&
                scenarioPath != "-")
                path = std::filesystem::path(scenarioPath).parent_path() / path;
            std::string why;
            std::optional<std::string> file = Tavo::AssetLocator::ReadText(path, &why);
            if (!file)
                return Fail("cannot read level document " + level.get<std::string>() + ": " + why);
            document = std::move(*file);
        } else if (level.is_object()) {
            // Turned back into text, so an inline document goes through the same check and
            // configuration as one read from a file.
            document = level.dump();
        } else {
            return Fail("\"level\" must be a path or a document object");
        }
        // The game would not play a document with errors; say why, whatever the log.
        const auto issues = LevelDocumentCheck::Check(document, "level");
        if (LevelDocumentCheck::HasErrors(issues)) {
            // Just the errors are printed; issues of lower severity neither stop the run nor show
            // up here.
            for (const auto& issue : issues)
                if (issue.severity == IssueSeverity::Error)
                    std::cerr << "wobble-scenario: " << issue.ToString() << "\n";
            return Fail("the level document cannot be played");
        }
        config = HeadlessLevel::ConfigWithDocument(levelNumber, document, shipped);
    }
    {
        // A catalogue level that cannot be built is replaced in play; say why first.
        const auto& catalogue = *config->originalLevelConfig;
        const auto id = catalogue.GetLevelID(levelNumber);
        // Messages only: the run goes on with a catalogue level that has errors. A level given as
        // a document was checked above and skips this.
        if (!scenario.contains("level") && !catalogue.IsLevelPlayable(id)) {
            for (const auto& issue : catalogue.CheckLevel(id))
                if (issue.severity == IssueSeverity::Error)
                    std::cerr << "wobble-scenario: " << issue.ToString() << "\n";
            if (catalogue.GetLevelConfigModel(id) == nullptr)
                std::cerr << "wobble-scenario: the catalogue has no " << catalogue.DescribeLevel(id)
                          << "\n";
        }
    }
    // An empty object in place of the shipped overrides. The change stays within this run, because
    // ShippedConfig handed out a copy.
    if (!overrides)
        config->customLevelConfig = std::make_shared<Tavo::Features::LevelV2::CustomLevelConfig>();

    // Without "actions" the level is loaded and its final board printed, with no play in between.
    const Json actions = scenario.value("actions", Json::array());
    if (!actions.is_array()) return Fail("\"actions\" must be a list");

    // A replay the game saved: the same level document, the level's own seed, and
    // the board it ended on to compare with.
    std::optional<Json> replayBoard;
    std::vector<LevelItemContainer> replayContents;
    std::deque<ShuffleMoves> replayShuffles;
    if (scenario.contains("replay")) {
        const Json& replay = scenario["replay"];
        // Each field is tested for presence before its type. The parser stores non-negative whole
        // numbers as unsigned, so a seed of -1 or 1.5 fails the type test, and the limit guards
        // the later cast to 32 bits.
        if (!replay.is_object() || !replay.contains("documentHash") ||
            !replay["documentHash"].is_string() || !replay.contains("levelSeed") ||
            !replay["levelSeed"].is_number_unsigned() ||
            replay["levelSeed"].get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max() ||
            !replay.contains("board") || !replay["board"].is_object())
            return Fail(
                "\"replay\" needs documentHash, levelSeed and board, as the game saves "
                "them in replays/");
        // The hash is taken of the level as this run is configured to play it. A seed and a list
        // of contents repeat a game only on the same document, so a mismatch ends the run before
        // anything is played.
        const std::string recorded = replay["documentHash"].get<std::string>();
        const std::string now = Tavo::Modules::ReplayRecorder::DocumentHash(
            config->originalLevelConfig->GetLevelDataInString(static_cast<int>(levelNumber)));
        if (recorded != now)
            return Fail("the replay was recorded on another version of level " +
                        std::to_string(levelNumber) + " (document " + recorded +
                        ", the level now is " + now + "); it would not play the same");
        const auto levelSeed = replay["levelSeed"].get<std::uint32_t>();
        // When this hook fires it restarts the generator from the recorded seed, whatever --seed
        // or "seed" set before. It captures by value because the static hook outlives this block.
        BaseLevelController::onLevelLoadStart = [levelSeed](int) {
            Engine::Random::InitState(levelSeed);
        };
        replayBoard = replay["board"];
        // The contents the game handed out, in order, come first again.
        for (const Json& c : replay.value("contents", Json::array())) {
            Engine::Json::ReadReport report;
            LevelItemContainer content;
            // Read straight into the runtime form, with no conversion step as in ParsePrepared.
            // One issue in the report refuses the replay, since a skipped content would shift
            // those behind it.
            if (c.is_object()) Engine::Json::FromTree(Engine::Json::Tree(c), content, &report);
            if (!c.is_object() || !report.Empty())
                return Fail("the replay's contents hold something that is no container");
            replayContents.push_back(std::move(content));
        }
        // The recorded shuffles, handed out in order; a file saved before the game
        // kept them draws its shuffles again, which may land elsewhere.
        if (replay.contains("shuffles")) {
            // On false the run ends, so a partly filled queue is not played.
            if (!ReadShuffles(replay["shuffles"], replayShuffles))
                return Fail(
                    "the replay's shuffles hold something that is no shuffle (a list of "
                    "{\"from\": [x, y], \"to\": [x, y]} moves per shuffle)");
        } else if (std::any_of(actions.begin(), actions.end(), [](const Json& a) {
                       // is_object must come first, as value() throws on any other kind of JSON.
                       return a.is_object() && a.value("booster", Json()) == "Shuffle";
                   })) {
            std::cerr << "wobble-scenario: this replay was saved before shuffles were "
                         "recorded; its shuffles are drawn again and may land elsewhere\n";
        }
    } else if (replayOnly) {
        // Reached for a file that parsed as a scenario but records no game; plain scenarios go
        // without --replay.
        return Fail(scenarioPath + " is no replay (it has no \"replay\" part)");
    }

    std::vector<LevelItemContainer> prepared;
    if (scenario.contains("prepared")) {
        // The contents keep their order, and the first one that cannot be read ends the run.
        if (!scenario["prepared"].is_array()) return Fail("\"prepared\" must be a list");
        for (const Json& p : scenario["prepared"]) {
            std::string error;
            auto content = ParsePrepared(p, error);
            if (!content) return Fail(error);
            prepared.push_back(*content);
        }
    }

    // Pictures need the board's looks; runs without them stay lean.
    bool drawing = std::any_of(actions.begin(), actions.end(), [](const Json& a) {
        return a.is_object() && a.contains("screenshot");
    });

    // The reset clears what an earlier run in the same process may have left. The step of 1/60
    // second is what "wait" counts on when it turns seconds into frames, so the two must change
    // together.
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({true, 1.0 / 60.0});
    // The scene's data controller keeps its record away from the player's own.
    Tavo::Headless::ScratchDataFolder dataFolder;
    // Asked before the level is built, so a run that could not draw stops here and not at its
    // first screenshot action.
    if (drawing) {
        std::string why;
        if (!Tavo::App::EnableScreenshots(why)) return Fail("cannot take screenshots: " + why);
    }

    // Declared ahead of the tap, which holds a reference to it and must be removed before the list
    // goes out of scope.
    std::vector<Json> events;
    // Installed before Load so that events raised while loading are recorded too. The returned
    // number is needed to remove the tap again.
    int tap = Tavo::EventTap::Add([&](const Tavo::TappedEvent& e) {
        // Time is rounded to four decimals, which keeps noise in the last digits out of the
        // output: frame 1 at 1/60 second prints as 0.0167.
        Json j = {{"type", "event"},
                  {"frame", Engine::Time::frameCount()},
                  {"time", std::round(Engine::Time::timeAsDouble() * 1e4) / 1e4}};
        // The bus decides which of the three payload pointers is followed; the other two are not
        // touched.
        switch (e.bus) {
            case Tavo::EventBus::Controller:
                j["bus"] = "controller";
                j["name"] = std::string(e.name);
                j["payload"] = WobbleScenario::ControllerPayloadJson(e.name, *e.param);
                break;
            case Tavo::EventBus::Dispatcher:
                j["bus"] = "dispatcher";
                j["name"] = std::string(e.name);
                j["payload"] = WobbleScenario::DispatcherPayloadJson(*e.data);
                break;
            case Tavo::EventBus::Observer:
                j["bus"] = "observer";
                j["name"] = std::string(e.name);
                j["payload"] = WobbleScenario::ObserverPayloadJson(*e.args);
                break;
        }
        // Collected instead of printed, because the definition line has to come out ahead of the
        // events raised while loading.
        events.push_back(std::move(j));
    });

    int exitCode = 0;
    {
        // A replay plays with the board's looks, as the game it was recorded in did.
        HeadlessLevel level(config, drawing || replayBoard.has_value());
        // Hands out the recorded shuffles one by one. The hook refers to the queue in main, so it
        // has to be cleared before main returns.
        if (replayBoard)
            NormalLevelController::nextShuffle =
                [&replayShuffles]() -> std::optional<ShuffleMoves> {
                // Once the queue is used up, nullopt says that no recorded moves are left.
                if (replayShuffles.empty()) return std::nullopt;
                // Moved out before pop_front, which destroys the element at the front.
                ShuffleMoves next = std::move(replayShuffles.front());
                replayShuffles.pop_front();
                return next;
            };
        // Seeded before the level is prepared and loaded, so random draws made during loading
        // depend on the seed as well.
        Engine::Random::InitState(seed);
        // Recorded contents replace "prepared" as a whole; the two lists are not joined.
        level.Prepare(replayContents.empty() ? prepared : replayContents);
        level.Load(levelNumber);
        const NormalLevelData* definition = level.Controller().GetLevelData();
        // The tap refers to locals of main, so it is removed before this early return.
        if (!definition || definition->GetGridSize().x <= 0) {
            Tavo::EventTap::Remove(tap);
            return Fail("no level could be built for level number " + std::to_string(levelNumber));
        }
        // Printed directly while the load events still wait in the list, which makes the
        // definition the first line of output.
        std::cout << WobbleScenario::DefinitionJson(*definition, levelNumber).dump() << "\n";

        // Called after each action, so that events come out in the order they were raised and the
        // list does not grow over a long scenario.
        auto flush = [&] {
            for (const Json& e : events)
                std::cout << e.dump() << "\n";
            events.clear();
        };
        int index = 0;
        for (const Json& action : actions) {
            // Counts actions from 0, as the list index does. It records the failure without
            // stopping, so one run can report several bad actions.
            auto problem = [&](const std::string& what) {
                std::cerr << "wobble-scenario: action " << index << ": " << what << "\n";
                exitCode = 2;
            };
            // With exactly one key the order of the branches below does not matter, and begin() is
            // sure to be the key that was matched.
            if (!action.is_object() || action.size() != 1) {
                problem("each action is an object with one key");
            } else if (action.contains("drop")) {
                // Asked anew: a test play from the editor replaces the level played.
                const NormalLevelData* played = level.Controller().GetLevelData();
                // Without level data the width is 0, the range becomes 0 to -1, and any column is
                // refused.
                const int width = played ? played->GetGridSize().x : 0;
                std::string why;
                // On a board 6 columns wide this accepts 0 to 5; the message carries the width.
                auto column =
                    WholeNumber(action["drop"], 0, width - 1,
                                "\"drop\" on this " + std::to_string(width) + "-column board", why);
                if (!column)
                    problem(why);
                else
                    DropAt(level, static_cast<int>(*column), maxFrames, problem);
            } else if (action.contains("pointerDown") || action.contains("drag") ||
                       action.contains("pointerUp")) {
                const std::string key = action.begin().key();
                auto point = ParsePoint(action.begin().value());
                if (!point) {
                    problem("\"" + key + "\" takes a world point [x, y]");
                } else if (key == "pointerDown") {
                    level.PointerDown(*point);
                } else if (key == "drag") {
                    level.Drag(*point);
                } else {
                    level.PointerUp(*point);
                }
            } else if (action.contains("booster")) {
                // A value that is no text takes the same path as an unknown name.
                auto helper = action["booster"].is_string()
                                  ? ParseHelper(action["booster"].get<std::string>())
                                  : std::nullopt;
                if (!helper)
                    problem("unknown booster");
                else
                    level.UseBooster(*helper);
            } else if (action.contains("wait")) {
                const Json& wait = action["wait"];
                // The -1 stands in for a value that is no number, so the comparison below has
                // something to refuse.
                const double seconds = wait.is_number() ? wait.get<double>() : -1.0;
                // Seconds become frames rounded up: 0.5 gives 30, and 0.51 gives 30.6, so 31. The
                // tiny amount taken off first keeps a product that lands a hair above a whole
                // number from costing one frame more.
                if (!wait.is_number() || !(seconds >= 0.0 && seconds <= kMaxWaitSeconds))
                    problem("\"wait\" takes seconds from 0 to " +
                            std::to_string(static_cast<int>(kMaxWaitSeconds)) + ", found " +
                            Shown(wait));
                else
                    level.Step(static_cast<int>(std::ceil(seconds * 60.0 - 1e-9)));
            } else if (action.contains("frames")) {
                std::string why;
                // Zero is allowed and asks for no frames.
                auto frames = WholeNumber(action["frames"], 0, kMaxFrameBudget, "\"frames\"", why);
                if (!frames)
                    problem(why);
                else
                    level.Step(static_cast<int>(*frames));
            } else if (action.contains("screenshot")) {
                // No frame is stepped in this branch, so taking a picture does not advance the
                // game.
                if (!action["screenshot"].is_string())
                    problem("\"screenshot\" takes a file name");
                else if (!Engine::Rendering::SaveScreenshot(
                             action["screenshot"].get<std::string>()))
                    problem("the screenshot could not be written to " +
                            action["screenshot"].get<std::string>() + " (--verbose says why)");
            } else if (action.contains("panel")) {
                // Looked up anew for each panel action, and null when the scene has no module
                // controller.
                Tavo::Modules::CheatCodeView* panel =
                    Tavo::Modules::ModuleController::instance
                        ? Tavo::Modules::ModuleController::instance->cheatCode
                        : nullptr;
                const Json& what = action["panel"];
                if (!panel)
                    problem("this scene has no developer panel");
                else if (what == "open")
                    OpenPanel(*panel);
                else if (what == "close")
                    panel->Panel().SetCheatCodeState(Tavo::Modules::ShowCheatCodeState::Hide);
                else
                    problem("\"panel\" takes \"open\" or \"close\", found " + Shown(what));
                // One frame runs after a panel action, also when it was refused, so the frame
                // count does not depend on the outcome.
                level.Step(1);
            } else if (action.contains("cheat")) {
                std::string why;
                if (!RunCheat(action["cheat"], why)) problem(why);
                level.Step(1);
            } else if (action.contains("editor")) {
                std::string why;
                Json report;
                if (!WobbleScenario::RunEditorAction(action["editor"], report, why)) problem(why);
                // The report was built before this frame. Events of the edit and of the frame are
                // written first, so the editor line closes the action.
                level.Step(1);
                flush();
                std::cout << report.dump() << "\n";
            } else if (action.contains("untilStill")) {
                // Just the key counts; its value is not read. A level that is still moving when
                // the budget ends is a failed action.
                if (!level.RunUntilStill(maxFrames)) problem("the board did not come to rest");
            } else {
                problem("unknown action " + action.begin().key());
            }
            flush();
            // Counts refused actions too, which keeps the numbers in messages in step with the
            // list.
            ++index;
        }
        // With an empty action list the loop has flushed nothing, and this call writes the load
        // events.
        flush();
        std::cout << WobbleScenario::FinalBoardJson(level).dump() << "\n";
        // After a failed action the game played differs from the recorded one anyway, so exit code
        // 2 stands and no comparison is made.
        if (replayBoard && exitCode == 0) {
            // Compared as values: a replay file rewritten by another tool may order keys
            // differently.
            const auto asValue = [](const Json& j) { return nlohmann::json::parse(j.dump()); };
            // The snapshot is taken while the level still exists, so this belongs inside the
            // scope. Plain json sorts its keys, so {"a":1,"b":2} equals {"b":2,"a":1}, but the
            // order inside lists still counts.
            if (asValue(Tavo::Modules::ReplayRecorder::BoardSnapshot()) == asValue(*replayBoard)) {
                std::cerr << "wobble-scenario: the replay ended on the recorded board\n";
            } else {
                std::cerr << "wobble-scenario: the replay ended on another board than the "
                             "recorded one\n";
                exitCode = 3;
            }
        }
        // Both hooks are static and would stay set for another run in this process; the shuffle
        // hook would then refer to a queue that is gone.
        BaseLevelController::onLevelLoadStart = nullptr;
        NormalLevelController::nextShuffle = nullptr;
        Tavo::EventTap::Remove(tap);
    }
    // Placed after the inner scope, so the level is destroyed before the runtime it played in is
    // reset.
    Engine::Runtime::Reset();
    return exitCode;
}
