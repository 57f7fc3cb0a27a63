/*
 * Sends engine messages to stderr and to registered listeners. The severity shortcuts go through
 * Write, which counts the message, applies the switch and the filter, then echoes and delivers it.
 * Settings, listeners and the counter share one LogState, made on first use, so logging works even
 * during static initialisation.
 */
#include "engine/log.h"

#include <cstdint>

#include <cstdio>
#include <map>
#include <vector>

namespace Engine {
namespace {
struct LogState {
    std::map<int, Debug::Listener> listeners;
    // Counts up and never goes back, so an old id cannot remove a newer listener.
    int nextId = 1;
    LogType filter = LogType::Log;
    bool enabled = true;
    bool toStderr = true;
    std::uint64_t written = 0;
};
LogState& State() {
    // Never destroyed: objects still alive when the program exits must not outlive it.
    static LogState& s = *new LogState;
    return s;
}
const char* Prefix(LogType t) {
    switch (t) {
        case LogType::Warning:
            return "[warning] ";
        case LogType::Error:
            return "[error] ";
        default:
            return "";
    }
}
}  // namespace

void Debug::Log(std::string_view m) {
    Write(LogType::Log, m);
}
void Debug::LogWarning(std::string_view m) {
    Write(LogType::Warning, m);
}
void Debug::LogError(std::string_view m) {
    Write(LogType::Error, m);
}

void Debug::Write(LogType type, std::string_view message) {
    LogState& s = State();
    // Must come before the early return, or dropped messages would be missing from WriteCount.
    ++s.written;
    if (!s.enabled || static_cast<int>(type) < static_cast<int>(s.filter)) return;
    // A string_view need not end in a zero byte, which %s relies on.
    std::string text(message);
    if (s.toStderr) std::fprintf(stderr, "%s%s\n", Prefix(type), text.c_str());
    // Copy so that a listener may add or remove listeners while we deliver.
    std::vector<Listener> targets;
    targets.reserve(s.listeners.size());
    // The map is ordered by id, so listeners hear a message in the order they were added.
    for (auto& [id, l] : s.listeners)
        targets.push_back(l);
    for (auto& l : targets)
        l(type, text);
}

std::uint64_t Debug::WriteCount() {
    return State().written;
}

int Debug::AddListener(Listener listener) {
    LogState& s = State();
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}
void Debug::RemoveListener(int id) {
    State().listeners.erase(id);
}
void Debug::SetFilterLevel(LogType minimum) {
    State().filter = minimum;
}
LogType Debug::FilterLevel() {
    return State().filter;
}
void Debug::SetLogEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Debug::IsLogEnabled() {
    return State().enabled;
}
bool Debug::IsLogging(LogType type) {
    const LogState& s = State();
    return s.enabled && static_cast<int>(type) >= static_cast<int>(s.filter);
}
void Debug::SetStderrEnabled(bool enabled) {
    State().toStderr = enabled;
}

// Leaves the stderr switch, the write counter and the next id as they were.
void Debug::ResetForTests() {
    LogState& s = State();
    s.listeners.clear();
    s.filter = LogType::Log;
    s.enabled = true;
}

}  // namespace Engine
