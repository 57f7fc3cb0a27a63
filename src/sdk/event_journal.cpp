/*
 * Collects JSON lines in one memory buffer per file name and appends them to disk from an
 * end-of-frame system. Of creates the journal and makes sure the system runs, Append fills the
 * buffer, and Flush empties it only after a successful write. A runtime reset discards the
 * journals and the system, and the next Of sets both up again, so callers should fetch a journal
 * anew rather than keep the reference.
 */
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
    // The transparent comparison lets find take a string_view without building a string.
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
    // The static initialiser adds the reset hook once per process, while the system above is added
    // again after each reset.
    static const bool hooked = [] {
        Engine::Runtime::AddResetHook([] {
            // Lines not yet flushed go with their journals.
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
    // The constructor is private, so make_unique could not call it.
    auto* journal = new EventJournal(name);
    S().journals.emplace(name, std::unique_ptr<EventJournal>(journal));
    return *journal;
}

void EventJournal::Append(std::string_view kind, const nlohmann::ordered_json& record) {
    // {"t":...,"kind":"...", then the record's own members: written as text rather
    // than by copying the record into a new object.
    constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
    const std::size_t before = m_buffer.size();
    m_buffer += "{\"t\":";
    m_buffer += nlohmann::json(Engine::Time::realtimeSinceStartupAsDouble()).dump();
    m_buffer += ",\"kind\":";
    // By default dump throws on invalid UTF-8; the replace handler writes a substitute character
    // instead.
    m_buffer += nlohmann::json(kind).dump(-1, ' ', false, kReplace);
    if (record.is_object() && !record.empty()) {
        std::string members = record.dump(-1, ' ', false, kReplace);
        m_buffer += ',';
        // {"a":1} is appended from its second character as "a":1} and so brings the closing brace
        // of the line with it.
        m_buffer.append(members, 1, std::string::npos);  // without its '{'
    } else {
        m_buffer += '}';
    }
    m_buffer += '\n';
    m_appended += m_buffer.size() - before;
    if (BufferedBytes() > kMaxBufferedBytes) DropOldest();
}

void EventJournal::DropOldest() {
    // Keep the newest lines: whole lines go from the front.
    std::size_t cut = m_buffer.find('\n', m_buffer.size() - kMaxBufferedBytes);
    // Called only with more than the limit buffered, so the search starts past m_start. With a
    // limit of 100 and 130 bytes, it starts at 30; a newline at 41 sets the start to 42 and keeps
    // 88 bytes.
    m_start = cut == std::string::npos ? m_buffer.size() : cut + 1;
    if (m_start > m_buffer.size() - m_start) {
        m_buffer.erase(0, m_start);
        m_start = 0;
    }
    if (m_reportedDrop) return;
    m_reportedDrop = true;
    Engine::Debug::LogWarning("Event journal " + m_fileName +
                              " cannot be written; dropping its oldest lines");
}

std::string EventJournal::Path() const {
    return Engine::Application::persistentDataPath() + "/analytics/" + m_fileName;
}

bool EventJournal::Flush() {
    m_reportedDrop = false;
    if (BufferedBytes() == 0) return true;
    std::error_code ec;
    std::filesystem::path path = Path();
    // An error here needs no check of its own, since opening the file then fails and is handled
    // below.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out.write(m_buffer.data() + m_start, static_cast<std::streamsize>(BufferedBytes()));
    // Pushes the bytes out now, so that a write error shows in the stream before the buffer is
    // cleared.
    if (out) out.flush();
    if (!out) {
        // Warns once per series of failures; a successful write arms the warning again.
        if (!m_reportedFailure)
            Engine::Debug::LogWarning("Cannot write " + path.string() + "; keeping its lines");
        m_reportedFailure = true;
        return false;
    }
    m_reportedFailure = false;
    m_buffer.clear();
    m_start = 0;
    return true;
}

void EventJournal::FlushAll() {
    for (auto& [name, journal] : S().journals)
        journal->Flush();
}

}  // namespace Sdk
