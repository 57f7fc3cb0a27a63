/*
 * Runs one board level without a screen and records what happens in it. SetUp prepares the runtime
 * and hooks a log listener and an event tap; Play builds a level from a document and loads it;
 * Drop makes a move and runs frames until the board rests. The remaining methods read the board or
 * the two recordings, which grow from SetUp on, so events from loading the level are among them.
 */
#include "support/board_fixture.h"

#include <cstdlib>

#include "board/base_block_container.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/level_controller.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/object_pool.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "framework/event_dispatcher.h"
#include "framework/pool.h"
#include "headless/container_notation.h"

namespace TestSupport {

using namespace Tavo::Features::GamePlay;

void BoardFixture::SetUp() {
    Engine::Runtime::Reset();
    // The scene's data controller loads and saves the player record: in this test's
    // own folder, never in a folder another test uses at the same time.
    m_DataDir = std::make_unique<TempDir>();
    Engine::Application::SetPersistentDataPath(m_DataDir->str());
    Engine::Runtime::Configure({true, 1.0 / 60.0});
    Tavo::Features::Common::EventDispatcher::Clear();
    Engine::Random::InitState(1);
    Engine::Debug::SetStderrEnabled(std::getenv("WOBBLE_TEST_LOG") != nullptr);
    m_LogListener = Engine::Debug::AddListener(
        [this](Engine::LogType, const std::string& message) { m_Log.push_back(message); });
    // The event holds its data and parameter as pointers that may be null, so the values are
    // copied into the record, where a test can read them long after the event has passed.
    m_Tap = Tavo::EventTap::Add([this](const Tavo::TappedEvent& e) {
        RecordedEvent r;
        r.bus = e.bus;
        r.name = std::string(e.name);
        if (e.data) r.data = *e.data;
        if (e.param) r.param = *e.param;
        r.frame = Engine::Time::frameCount();
        m_Events.push_back(std::move(r));
    });
}

void BoardFixture::TearDown() {
    // The level goes first, while the tap, the pool and the runtime it was played with still
    // exist. The folder goes last, once the data path no longer points into it.
    m_Level.reset();
    Tavo::EventTap::Remove(m_Tap);
    Engine::Debug::RemoveListener(m_LogListener);
    Engine::Debug::SetStderrEnabled(true);
    Engine::ObjectPool::Clear();
    Engine::Runtime::Reset();
    Tavo::Features::Common::EventDispatcher::Clear();
    Engine::Application::SetPersistentDataPath("");
    m_DataDir.reset();
}

void BoardFixture::Play(const std::string& document, int levelNumber,
                        const std::vector<std::string>& prepared) {
    auto config = HeadlessLevel::ConfigWithDocument(levelNumber, document);
    // Takes a copy of custom, so a test has to fill it in before calling Play; later changes do
    // not reach this level.
    config->customLevelConfig =
        std::make_shared<Tavo::Features::LevelV2::CustomLevelConfig>(custom);
    // Without this the new level would be built while the old one is still alive, since the
    // assignment below destroys the old one only after make_unique returns.
    m_Level.reset();
    m_Level = std::make_unique<HeadlessLevel>(config);
    std::vector<LevelItemContainer> contents;
    for (const std::string& notation : prepared) {
        std::string error;
        auto content = ParseContainerContent(notation, &error);
        // A notation that cannot be parsed ends the test with an exception that carries the
        // parser's message.
        if (!content) throw std::invalid_argument(error);
        contents.push_back(*content);
    }
    // The prepared contents have to be handed over before the level loads.
    m_Level->Prepare(contents);
    m_Level->Load(levelNumber);
    // A rejected document shows as missing data or a grid without width. The failure is recorded
    // but does not stop the test, so checks after it may fail as well.
    const NormalLevelData* data = Level().GetLevelData();
    if (!data || data->GetGridSize().x <= 0)
        ADD_FAILURE() << "the level document was rejected (run with WOBBLE_TEST_LOG=1 to see why)";
}

// Returns false without running frames when the level refuses the drop; after true the board is at
// rest.
bool BoardFixture::Drop(int column) {
    if (!m_Level->Drop(column)) return false;
    RunUntilStill();
    return true;
}

void BoardFixture::RunUntilStill() {
    EXPECT_TRUE(m_Level->RunUntilStill()) << "the board did not come to rest";
}

NormalLevelController& BoardFixture::Level() const {
    return m_Level->Controller();
}

Grid& BoardFixture::Board() const {
    return m_Level->Board();
}

// Gives an empty text both for a place without a node and for a node without a container.
std::string BoardFixture::At(int x, int y) const {
    GridNode* node = Board().GetGridNode(x, y);
    BaseBlockContainer* c = node ? node->GetBlockContainer() : nullptr;
    return c ? ContainerNotation(*c) : std::string();
}

std::string BoardFixture::Held() const {
    BaseBlockContainer* c = Level().GetCurrentBlockContainer();
    return c ? ContainerNotation(*c) : std::string();
}

std::vector<std::string> BoardFixture::Names() const {
    std::vector<std::string> out;
    // The services' news and the banner layout follow the SDKs' real-time answers,
    // not the board.
    for (const RecordedEvent& e : m_Events)
        if (!e.name.starts_with("Service.") && e.name != "Gameplay.UPDATE_BANNER_HEIGHT")
            out.push_back(e.name);
    return out;
}

// The result follows the order of the events, not that of the filter, and a name listed twice in
// the filter is reported twice.
std::vector<std::string> BoardFixture::Names(const std::vector<std::string_view>& filter) const {
    std::vector<std::string> out;
    for (const RecordedEvent& e : m_Events)
        for (std::string_view f : filter)
            if (e.name == f) out.push_back(e.name);
    return out;
}

int BoardFixture::Count(std::string_view name) const {
    int n = 0;
    for (const RecordedEvent& e : m_Events)
        if (e.name == name) ++n;
    return n;
}

// The pointers lead into the fixture's own recording, so ask again after running more frames
// instead of keeping the list.
std::vector<const RecordedEvent*> BoardFixture::Events(std::string_view name) const {
    std::vector<const RecordedEvent*> out;
    for (const RecordedEvent& e : m_Events)
        if (e.name == name) out.push_back(&e);
    return out;
}

// Counts log lines that contain the text; a line with two matches counts once.
int BoardFixture::LogCount(std::string_view text) const {
    int n = 0;
    for (const std::string& line : m_Log)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// The amounts come in the order of the level's objectives; the list is empty when there is no
// level data.
std::vector<int> BoardFixture::ObjectivesLeft() const {
    std::vector<int> out;
    if (const NormalLevelData* data = Level().GetLevelData())
        for (const LevelObjective& o : data->GetLevelObjectives())
            out.push_back(o.amount);
    return out;
}

}  // namespace TestSupport
