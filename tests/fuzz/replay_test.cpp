// Every input kept under fixtures/fuzz/<target>/ goes through its fuzz target again:
// the inputs that crashed, hung or broke a promise once, and the inputs that showed
// the faults fixed in the readers. None may do so again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_env.h"
#include "targets.h"

namespace fs = std::filesystem;

namespace WobbleFuzz {
// Names the target in test listings.
void PrintTo(const NamedTarget& target, std::ostream* out) {
    *out << target.name;
}
}  // namespace WobbleFuzz

namespace {

class FuzzReplayTest : public ::testing::TestWithParam<WobbleFuzz::NamedTarget> {};

TEST_P(FuzzReplayTest, KeptInputsRunClean) {
    const fs::path folder = TestSupport::FixturePath("fuzz/" + std::string(GetParam().name));
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "README") inputs.push_back(entry);
    std::sort(inputs.begin(), inputs.end());
    EXPECT_FALSE(inputs.empty()) << "no kept inputs in " << folder;
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(input.filename().string());
        EXPECT_EQ(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(WobbleFuzz::AllTargets()),
                         [](const auto& info) {
                             std::string name(info.param.name);
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

}  // namespace
