// Cost of one analytics push through the hub's four sinks (mock, social, analytics,
// attribution) with every SDK ready, in the game's own scene. The SDK stand-ins only
// buffer what they would send; the buffers reach the disk once per second of real
// time, so no push writes to disk. Reports the time per push, the heap allocations
// per push and the bytes of JSON lines made per push.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/game_scene.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "flow/storage/security_player_prefs.h"
#include "framework/controllers.h"
#include "level_data/asset_locator.h"
#include "sdk/event_journal.h"
#include "services/services_controller.h"
#include "services/tracking_events.h"

// Every heap allocation of the program, counted. (Out of line: inlined into code
// that the compiler sees using its own new, it would warn of a mismatched pair.)
std::atomic<long long> g_Allocations{0};

[[gnu::noinline]] void* operator new(std::size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

std::size_t JournalBytes() {
    std::size_t n = 0;
    for (const char* file : {"analytics.jsonl", "social.jsonl", "attribution.jsonl"})
        n += Sdk::EventJournal::Of(file).AppendedBytes();
    return n;
}

void BM_PushThroughFourSinks(benchmark::State& state) {
    Engine::Runtime::Reset();
    Engine::Debug::SetStderrEnabled(false);
    Engine::Debug::SetLogEnabled(false);  // the mock sink's log line is off in release builds
    char pattern[] = "/tmp/wobble_bench_XXXXXX";
    std::string dir = mkdtemp(pattern);
    Engine::Application::SetPersistentDataPath(dir);
    Tavo::SecurityPlayerPrefs::UseSettingsFile(Tavo::SecuritySettings::DefaultPath());
    Engine::SceneManager::RegisterScene("Bench", [] { Tavo::App::BuildGameScene(); });
    Engine::SceneManager::LoadSceneImmediate("Bench");
    Engine::Runtime::RunFrames(60);  // every SDK ready
    auto* hub = Tavo::Controllers::Get<Tavo::ServicesController>();
    std::size_t before = JournalBytes();
    long long allocationsBefore = g_Allocations.load();
    for (auto _ : state) {
        Tavo::AnalyticParams params{{"level", 12}, {"id_button", std::string("next_level")}};
        hub->PushEvent("click_btn", 1.0f, &params);
    }
    double pushes = static_cast<double>(state.iterations());
    state.counters["allocations_per_push"] =
        benchmark::Counter(static_cast<double>(g_Allocations.load() - allocationsBefore) / pushes);
    state.counters["journal_bytes_per_push"] =
        benchmark::Counter(static_cast<double>(JournalBytes() - before) / pushes);
    Sdk::EventJournal::FlushAll();
    Engine::Runtime::Reset();
    Engine::Debug::SetLogEnabled(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PushThroughFourSinks)->Iterations(20000);

}  // namespace
