// The JSON record layer over each record type read from outside: whatever the text,
// reading never fails hard, and what a record writes reads back without a single
// issue and writes the same text again (so nothing saved is lost on the next load).
#include <string>

#include "engine/json_record.h"
#include "engine/log.h"
#include "flow/player_secret.h"
#include "level_data/custom_level_config.h"
#include "level_data/game_config.h"
#include "level_data/gameplay_config.h"
#include "level_data/level_document.h"
#include "level_data/original_level_config.h"
#include "targets.h"

namespace WobbleFuzz {

namespace {

template <class T>
void RoundTrip(const Engine::Json::Tree& tree) {
    Engine::Json::ReadReport report;
    T value{};
    Engine::Json::FromTree(tree, value, &report);
    for (const auto& issue : report.Issues())
        FUZZ_CHECK(issue.path.size() + issue.message.size() < 4096);
    const std::string written = Engine::Json::ToJson(value);
    Engine::Json::ReadReport again;
    auto back = Engine::Json::FromJson<T>(written, &again);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(again.Empty());
    FUZZ_CHECK(Engine::Json::ToJson(*back) == written);
}

}  // namespace

int JsonRecords(const std::uint8_t* data, std::size_t size) {
    Engine::Debug::SetStderrEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::Json::ReadReport report;
    auto tree = Engine::Json::Parse(text, &report);
    FUZZ_CHECK(tree.has_value() || report.Issues().size() == 1);
    if (!tree || !tree->is_object()) return 0;
    using namespace Tavo::Features;
    RoundTrip<GamePlay::OriginalLevelData>(*tree);
    RoundTrip<GamePlay::ItemContainerData>(*tree);
    RoundTrip<LevelV2::CustomLevelConfig>(*tree);
    RoundTrip<GamePlay::OriginalLevelConfig>(*tree);
    RoundTrip<GamePlay::GameplayConfig>(*tree);
    RoundTrip<Tavo::GameConfigFiles>(*tree);
    RoundTrip<Tavo::PlayerSecret>(*tree);
    return 0;
}

}  // namespace WobbleFuzz
