// wobble-devcode: prints the developer panel's access code of a UTC day for testers.
//   wobble-devcode                     today's code (UTC)
//   wobble-devcode --date 2026-12-24   the code of that day
//   wobble-devcode --config FILE       another cheat_code_config.json
// The code changes at 00:00 UTC. Exit 1 when the settings cannot be read, 2 on wrong
// options.

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "devtools/cheat_code.h"
#include "engine/log.h"
#include "level_data/asset_locator.h"

using Tavo::Modules::CheatCode;
using Tavo::Modules::CheatCodeConfig;

namespace {

// Sets the day only on success; on false it is left as the caller passed it.
bool ParseDate(const std::string& text, std::chrono::sys_days& day) {
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    // The trailing %c is there to catch extra text: "2026-12-24" fills three values and passes,
    // while "2026-12-24x" fills four and is refused. The field widths keep the numbers small.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return false;
    const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{m},
                                           std::chrono::day{d}};
    // The calendar check refuses days that do not exist, such as 2026-02-30, which the scan above
    // lets through.
    if (!date.ok() || y < 1970) return false;
    day = std::chrono::sys_days{date};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::Debug::SetStderrEnabled(false);
    CLI::App app{"wobble-devcode: the developer panel's access code of a UTC day"};
    std::string date;
    std::string config;
    app.add_option("--date", date, "day as YYYY-MM-DD (default: today, UTC)");
    app.add_option("--config", config,
                   "panel settings (default: the assets' config/cheat_code_config.json)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 prints the help or the error itself. Help keeps exit code 0, and its various error
        // codes all become 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    auto when = std::chrono::system_clock::now();
    if (!date.empty()) {
        std::chrono::sys_days day;
        if (!ParseDate(date, day)) {
            std::cerr << "wobble-devcode: --date \"" << date
                      << "\" is no day YYYY-MM-DD from 1970 on\n";
            return 2;
        }
        // A day converts to the time point of its 00:00 UTC.
        when = day;
    }
    const std::filesystem::path path =
        config.empty() ? Tavo::AssetLocator::Resolve("config/cheat_code_config.json")
                       : std::filesystem::path(config);
    const auto text = Tavo::AssetLocator::ReadText(path);
    if (!text) {
        std::cerr << "wobble-devcode: cannot read " << path.string() << "\n";
        return 1;
    }
    Engine::Json::ReadReport report;
    const auto settings = Engine::Json::FromJson<CheatCodeConfig>(*text, &report);
    // Any issue in the report is fatal, even when settings were read. Issues()[0] is reached only
    // when the report has an entry; an empty report here means that no settings came back at all.
    if (!settings || !report.Empty()) {
        std::cerr << "wobble-devcode: " << path.string() << ": "
                  << (report.Empty() ? std::string("not JSON")
                                     : report.Issues()[0].path + ": " + report.Issues()[0].message)
                  << "\n";
        return 1;
    }
    std::cout << CheatCode::GetOTPPassword(settings->otpOffset, when) << "\n";
    return 0;
}
