#include "sdk/event_journal.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"

namespace Sdk {
namespace {
struct State {
    std::map<std::string, std::unique_ptr<EventJournal>, std::less<>> journals;
    int systemId = 0;
    double lastFlush = 0.0;
};
State& S() {
    static State s;
    return s;
}
void EnsureSystem() {
    if (S().systemId != 0) return;
    S().lastFlush = Engine::Time::realtimeSinceStartupAsDouble();
    S().systemId = Engine::Runtime::AddSystem(Engine::FramePhase::EndOfFrame, [] {
        double now = Engine::Time::realtimeSinceStartupAsDouble();
        if (now - S().lastFlush < 1.0) return;
        S().lastFlush = now;
        EventJournal::FlushAll();
    });
    static const bool hooked = [] {
        Engine::Runtime::AddResetHook([] {
            S().journals.clear();
            if (S().systemId != 0) Engine::Runtime::RemoveSystem(S().systemId);
            S().systemId = 0;
        });
        return true;
    }();
    (void)hooked;
}
}  // namespace

EventJournal& EventJournal::Of(std::string_view fileName) {
    EnsureSystem();
    auto it = S().journals.find(fileName);
    if (it != S().journals.end()) return *it->second;
    std::string name(fileName);
    auto* journal = new EventJournal(name);
    S().journals.emplace(name, std::unique_ptr<EventJournal>(journal));
    return *journal;
}

void EventJournal::Append(std::string_view kind, const nlohmann::ordered_json& record) {
    nlohmann::ordered_json line;
    line["t"] = Engine::Time::realtimeSinceStartupAsDouble();
    line["kind"] = kind;
    for (auto it = record.begin(); it != record.end(); ++it)
        line[it.key()] = it.value();
    m_buffer += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    m_buffer += '\n';
    if (m_buffer.size() <= kMaxBufferedBytes) return;
    // Keep the newest lines: drop whole lines from the front.
    std::size_t cut = m_buffer.find('\n', m_buffer.size() - kMaxBufferedBytes);
    m_buffer.erase(0, cut == std::string::npos ? m_buffer.size() : cut + 1);
    Engine::Debug::LogWarning("Event journal " + m_fileName +
                              " cannot be written; dropping its oldest lines");
}

std::string EventJournal::Path() const {
    return Engine::Application::persistentDataPath() + "/analytics/" + m_fileName;
}

bool EventJournal::Flush() {
    if (m_buffer.empty()) return true;
    std::error_code ec;
    std::filesystem::path path = Path();
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    if (out) out.flush();
    if (!out) {
        if (!m_reportedFailure)
            Engine::Debug::LogWarning("Cannot write " + path.string() + "; keeping its lines");
        m_reportedFailure = true;
        return false;
    }
    m_reportedFailure = false;
    m_buffer.clear();
    return true;
}

void EventJournal::FlushAll() {
    for (auto& [name, journal] : S().journals)
        journal->Flush();
}

}  // namespace Sdk
