// Save cost as the player feels it: the player record through the encrypted store
// (write and read, in µs), one Save of the preference store (one SQLite transaction
// with its fsync), and the key derivation that must happen once per process.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "flow/player_secret.h"
#include "flow/storage/player_prefs_module.h"
#include "flow/storage/security_player_prefs.h"

namespace {

// A data folder of its own for the whole run, removed at exit.
struct BenchData {
    std::filesystem::path dir;
    BenchData() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wobble-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        Engine::Debug::SetStderrEnabled(false);
        Engine::Application::SetPersistentDataPath(dir.string());
    }
    ~BenchData() {
        Engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
BenchData& Data() {
    static BenchData data;
    return data;
}

// A record that has been played for a while.
Tavo::PlayerSecret PlayedRecord() {
    Tavo::PlayerSecret record;
    record.level = 143;
    record.session = 58;
    record.lastVersion = "1.4.2";
    for (int i = 0; i < 6; ++i)
        record.AddUserVersion("1.4." + std::to_string(i), std::to_string(i % 3), false);
    record.GetCurrencyData().numberCoin = 12345;
    record.GetIapShopData();
    return record;
}

void ReportDerivations(benchmark::State& state) {
    state.counters["derivations"] = Tavo::SecurityPlayerPrefs::DerivationCount();
}

void BM_SecureRecordWrite(benchmark::State& state) {
    Data();
    Tavo::JsonDotNetModule storeJson;
    Tavo::SecurePlayerPrefsModule secureStore(storeJson);
    Tavo::IDataService& secure = secureStore;
    Tavo::PlayerSecret record = PlayedRecord();
    for (auto _ : state) {
        record.SaveLastPlayTime();
        secure.SetObject("PlayerData", record);
    }
    ReportDerivations(state);
}
BENCHMARK(BM_SecureRecordWrite)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_SecureRecordRead(benchmark::State& state) {
    Data();
    Tavo::JsonDotNetModule storeJson;
    Tavo::SecurePlayerPrefsModule secureStore(storeJson);
    Tavo::IDataService& secure = secureStore;
    secure.SetObject("PlayerData", PlayedRecord());
    for (auto _ : state) {
        auto record = secure.GetObject<Tavo::PlayerSecret>("PlayerData", {});
        benchmark::DoNotOptimize(record.level);
    }
    ReportDerivations(state);
}
BENCHMARK(BM_SecureRecordRead)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// One save point: the record written and the store saved in one transaction.
void BM_StoreSave(benchmark::State& state) {
    Data();
    Tavo::JsonDotNetModule storeJson;
    Tavo::SecurePlayerPrefsModule secureStore(storeJson);
    Tavo::IDataService& secure = secureStore;
    Tavo::PlayerSecret record = PlayedRecord();
    for (auto _ : state) {
        record.AddLevel();
        secure.SetObject("PlayerData", record);
        benchmark::DoNotOptimize(Engine::PlayerPrefs::Save());
    }
}
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The PBKDF2 work (2 × 1000 iterations) that every secure access would pay if it
// were not derived once: forced here by switching settings before each access.
void BM_KeyDerivation(benchmark::State& state) {
    Data();
    const Tavo::SecuritySettings a{std::string(32, 'a'), std::string(32, 'b'), "0011223344556677"};
    const Tavo::SecuritySettings b{std::string(32, 'c'), std::string(32, 'd'), "8899aabbccddeeff"};
    bool flip = false;
    for (auto _ : state) {
        Tavo::SecurityPlayerPrefs::UseSettings((flip = !flip) ? a : b);
        benchmark::DoNotOptimize(Tavo::SecurityPlayerPrefs::PhysicalKey("PlayerData"));
    }
    // Back to the shipped settings for whatever runs next.
    Tavo::SecurityPlayerPrefs::UseSettingsFile(Tavo::SecuritySettings::DefaultPath());
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMicrosecond);

}  // namespace
