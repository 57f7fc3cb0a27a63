/*
 * Builds paths from folders fixed at compile time and loads the shipped security settings from the
 * assets.
 */
#include "support/test_env.h"

#include <cstdlib>

namespace TestSupport {

std::string FixturePath(const std::string& relative) {
    return std::string(WOBBLE_TEST_FIXTURES) + "/" + relative;
}

std::string AssetsPath() {
    return WOBBLE_SOURCE_ASSETS;
}

std::string BinaryPath(const std::string& tool) {
    const char* dir = std::getenv("WOBBLE_BIN_DIR");
    // The environment variable wins over the macro of the same name; unset or empty, it falls back
    // to the compiled-in folder.
    return std::string(dir && *dir ? dir : WOBBLE_BIN_DIR) + "/" + tool;
}

}  // namespace TestSupport

#include <stdexcept>

#include "flow/storage/security_player_prefs.h"

namespace TestSupport {

std::string ShippedSecuritySettingsPath() {
    return AssetsPath() + "/config/security.json";
}

void UseShippedSecuritySettings() {
    // Throwing keeps a test from running on with other settings.
    if (!Tavo::SecurityPlayerPrefs::UseSettingsFile(ShippedSecuritySettingsPath()))
        throw std::runtime_error("the shipped security settings are unusable");
}

}  // namespace TestSupport
