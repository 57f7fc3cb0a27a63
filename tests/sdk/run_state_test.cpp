// Each run starts from SDK stand-ins that know nothing: their state and flags go back
// to their defaults at every runtime reset, and two stand-ins never share a flag.
#include "sdk/run_state.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime.h"

namespace {

struct FirstSdk {};
struct SecondSdk {};
struct Record {
    int calls = 0;
    std::string key;
};

TEST(RunStateTest, FlagsAndRecordsAreKeptApartAndResetWithTheRun) {
    Engine::Runtime::Reset();
    Sdk::RunFlag<FirstSdk>() = true;
    EXPECT_TRUE(Sdk::RunFlag<FirstSdk>());
    EXPECT_FALSE(Sdk::RunFlag<SecondSdk>()) << "a flag of another stand-in";
    Sdk::RunState<Record>().calls = 3;
    Sdk::RunState<Record>().key = "k";

    Engine::Runtime::Reset();
    EXPECT_FALSE(Sdk::RunFlag<FirstSdk>());
    EXPECT_EQ(Sdk::RunState<Record>().calls, 0);
    EXPECT_EQ(Sdk::RunState<Record>().key, "");
}

}  // namespace
