/*
 * Turns the command line into engine and service settings in three steps. Parsing fills an
 * AppOptions through the fields bound by AddAppOptions, CheckAppOptions then rejects combinations
 * that the single-option checks cannot see, and ApplyAppOptions writes the result into global
 * engine, asset, SDK and service settings. The steps must run in that order, because applying does
 * not repeat the check. Overrides such as folders or the fill rate are written only when given.
 */
#include "app/app_options.h"
#include "app/product.h"

#include <CLI/CLI.hpp>
#include <random>

#include "app/number_checks.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "level_data/asset_locator.h"
#include "sdk/sdk_settings.h"
#include "services/services_controller.h"

namespace Tavo::App {

// CLI11 keeps references to the fields of the options object, so that object must outlive parsing.
void AddAppOptions(CLI::App& cli, AppOptions& options) {
    cli.add_flag("--headless", options.headless,
                 "Run without a window (fixed frame time, no sleeping)");
    cli.add_option("--frames", options.frames, "Stop after this many frames")
        ->check(WholeAtLeast(0));
    // The upper bound 4294967295 is the largest value the uint32_t field can hold.
    cli.add_option("--seed", options.seed, "Seed of the shared random generator (replays a run)")
        ->check(NumberCheck({0, 4294967295.0, false, true}));
    cli.add_option("--data-dir", options.dataDir, "Folder for the player's saved progress");
    cli.add_option("--screenshot", options.screenshot,
                   "Run without a window and write the last frame to this PNG file");
    cli.add_option("--font", options.fontPath, "TrueType font file for all text");
    cli.add_flag("--autoplay", options.autoplay,
                 "The computer plays the levels in order (also headless: wins are saved)");
    cli.add_option("--renderer", options.renderer,
                   "How the window draws: gpu (SDL's renderer), software (our own rasteriser "
                   "through the window surface, lean without a GPU) or auto (software when "
                   "there is no GPU or GL is a software one)")
        ->check(CLI::IsMember({"auto", "gpu", "software"}));
    cli.add_option("--ads-fill", options.adsFill,
                   "Share of test-ad loads that fill, from 0 to 1 (default: the SDK settings)")
        ->check(CLI::Range(0.0, 1.0));
    cli.add_option("--remote-config", options.remoteConfig,
                   "Remote configuration document: an http(s) address or file:PATH");
    cli.add_option("--time-policy", options.timePolicy,
                   "Server-time policy kept in the service record from this run on (QA): "
                   "offline (device clock), online (a failed request is a failure) or mix "
                   "(a failed request falls back to the device clock)")
        ->check(CLI::IsMember({"offline", "online", "mix"}));
    cli.add_option("--assets", options.assetsDir,
                   "Folder with the levels and configuration (default: the installed or "
                   "source-tree assets)")
        ->check(CLI::ExistingDirectory);
}

std::string CheckAppOptions(const AppOptions& options) {
    // Both conflicts involve a screenshot, so without one nothing else is tested.
    if (options.screenshot.empty()) return {};
    if (options.headless)
        return "--headless draws nothing, so it cannot take a screenshot: leave out "
               "--headless (--screenshot already runs without a window)";
    // Only an explicit 0 is refused; the default -1 sets no frame limit and passes.
    if (options.frames == 0)
        return "--screenshot needs at least one drawn frame: use --frames 1 or more";
    return {};
}

void ApplyAppOptions(const AppOptions& options) {
    // The product comes first so that a folder given with --data-dir replaces the one it sets.
    ApplyProduct();
    if (!options.dataDir.empty()) Engine::Application::SetPersistentDataPath(options.dataDir);
    if (!options.assetsDir.empty()) Tavo::AssetLocator::SetAssetsRoot(options.assetsDir);
    // Tests for presence, not value: --ads-fill 0 is an override too.
    if (options.adsFill) Sdk::SdkSettings::OverrideFillRate(*options.adsFill);
    if (!options.remoteConfig.empty())
        Tavo::ServicesController::remoteConfigAddressOverride = options.remoteConfig;
    if (!options.timePolicy.empty()) {
        using T = Tavo::ServiceData::TimeCheckType;
        // The option check admits only three words, so what is neither online nor mix is offline.
        // An empty option never gets here and leaves the override untouched.
        Tavo::ServicesController::timeCheckTypeOverride =
            options.timePolicy == "online" ? T::AllOnline
            : options.timePolicy == "mix"  ? T::Mix
                                           : T::AllOffline;
    }
    // A given 0 counts as a seed, because the optional is tested for presence. Without one, each
    // run draws a new seed, which is logged below.
    uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    Engine::Random::InitState(seed);
    Engine::Debug::Log("Random seed: " + std::to_string(seed));

    Engine::RuntimeSettings settings;
    // Screenshots run on the fixed frame time too, so they show the same frame every time.
    settings.headless = options.headless || !options.screenshot.empty();
    Engine::Runtime::Configure(settings);
}

}  // namespace Tavo::App
