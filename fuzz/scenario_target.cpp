// A scenario file run by wobble-scenario itself (its main, built in under another
// name): any file ends with exit code 0, 1 or 2 and a message, never a crash.
#include <unistd.h>

#include <fcntl.h>
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/json_record.h"
#include "engine/log.h"
#include "headless/scratch_data_folder.h"
#include "targets.h"

int WobbleScenarioMain(int argc, char** argv);

namespace WobbleFuzz {

namespace {
// Whether the tool would take `n` as a long wait (out of range it refuses at once).
bool Between(double n, double above, double upTo) {
    return n > above && n <= upTo;
}

// Scenarios the fuzzer should not run: pictures and editor saves write files
// wherever the scenario says, and long waits the tool accepts only make every run slow.
bool WorthRunning(std::string_view text) {
    auto tree = Engine::Json::Parse(text);
    if (!tree || !tree->is_object()) return true;  // refused at once by the tool
    if (const auto* budget = Engine::Json::FindMember(*tree, "maxFrames");
        budget && budget->is_number() && Between(budget->get<double>(), 3000, 1e7))
        return false;
    const auto* actions = Engine::Json::FindMember(*tree, "actions");
    if (!actions || !actions->is_array()) return true;
    if (actions->size() > 20) return false;
    for (const auto& action : *actions) {
        if (!action.is_object()) continue;
        if (action.contains("screenshot")) return false;
        if (action.contains("editor") && action["editor"].is_object() &&
            action["editor"].contains("save"))
            return false;
        if (action.contains("wait") && action["wait"].is_number() &&
            Between(action["wait"].get<double>(), 30, 1e7 / 60))
            return false;
        if (action.contains("frames") && action["frames"].is_number() &&
            Between(action["frames"].get<double>(), 2000, 1e7))
            return false;
    }
    return true;
}
}  // namespace

int Scenario(const std::uint8_t* data, std::size_t size) {
    if (!WorthRunning(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    static Tavo::Headless::ScratchDataFolder folder;
    const std::string path = folder.path() + "/fuzz-scenario.json";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    // The tool writes JSON lines and messages; only its exit code matters here.
    std::cout.flush();
    std::cerr.flush();
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::string name = "wobble-scenario";
    std::string file = path;
    char* argv[] = {name.data(), file.data(), nullptr};
    const int code = WobbleScenarioMain(2, argv);
    std::cout.flush();
    std::cerr.flush();
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    close(null);
    Engine::Debug::SetStderrEnabled(false);
    FUZZ_CHECK(code == 0 || code == 1 || code == 2);
    return 0;
}

}  // namespace WobbleFuzz
