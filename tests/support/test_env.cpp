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
    return std::string(dir && *dir ? dir : WOBBLE_BIN_DIR) + "/" + tool;
}

}  // namespace TestSupport
