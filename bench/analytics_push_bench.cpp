// Cost of one analytics push through the hub's four sinks (mock, social, analytics,
// attribution) with every SDK ready, in the game's own scene. The SDK stand-ins only
// buffer what they would send; the buffers reach the disk once per second of real
// time, so no push writes to disk. Reports the time per push and the bytes
// buffered per push.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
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

namespace {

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
    std::size_t before = Sdk::EventJournal::Of("analytics.jsonl").BufferedBytes() +
                         Sdk::EventJournal::Of("social.jsonl").BufferedBytes();
    for (auto _ : state) {
        Tavo::AnalyticParams params{{"level", 12}, {"id_button", std::string("next_level")}};
        hub->PushEvent("click_btn", 1.0f, &params);
    }
    std::size_t after = Sdk::EventJournal::Of("analytics.jsonl").BufferedBytes() +
                        Sdk::EventJournal::Of("social.jsonl").BufferedBytes();
    state.counters["buffered_bytes_per_push"] = benchmark::Counter(
        static_cast<double>(after - before) / static_cast<double>(state.iterations()));
    Sdk::EventJournal::FlushAll();
    Engine::Runtime::Reset();
    Engine::Debug::SetLogEnabled(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PushThroughFourSinks)->Iterations(20000);

}  // namespace
