#pragma once
// The fuzz targets: one per reader of outside data. Each takes any bytes, must never
// crash, hang or grow without bound, and aborts (FUZZ_CHECK) when a reader breaks a
// promise it makes. The same functions run under libFuzzer (fuzz/, clang) and in the
// replay test of every kept input (tests/fuzz, any compiler).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace WobbleFuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

// Level document -> check -> conversion -> catalogue -> overrides.
int LevelDocument(const std::uint8_t* data, std::size_t size);
// A level document that passes the check, played on the real board.
int LevelPlay(const std::uint8_t* data, std::size_t size);
// The stored secure value and the player record, through the data controller's start.
int PlayerRecord(const std::uint8_t* data, std::size_t size);
// The JSON record layer over each record type: read, write, read again, same text.
int JsonRecords(const std::uint8_t* data, std::size_t size);
// The compact container notation.
int ContainerNotation(const std::uint8_t* data, std::size_t size);
// A scenario file run by wobble-scenario.
int Scenario(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    std::string_view name;  // the fuzzer's name and its folder under tests/fixtures/fuzz
    Target run;
};
const std::vector<NamedTarget>& AllTargets();

// Aborts with a message when a promise is broken; the fuzzer keeps the input.
[[noreturn]] void Broken(const char* what, const char* file, int line);

}  // namespace WobbleFuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : ::WobbleFuzz::Broken(#condition, __FILE__, __LINE__))
