#pragma once
// The engine log: information, warnings and errors go to stderr and to every
// listener (the services hub keeps them for the support mail; tests read them).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogType { Log = 0, Warning = 1, Error = 2 };

class Debug {
public:
    using Listener = std::function<void(LogType type, const std::string& message)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogType type, std::string_view message);
    // Messages passed to Write so far, delivered or not: a caller can tell whether a
    // step it ran had anything to say.
    static std::uint64_t WriteCount();

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Messages less severe than `minimum` are dropped everywhere.
    static void SetFilterLevel(LogType minimum);
    static LogType FilterLevel();
    // The log switch: when off, nothing is written or delivered.
    static void SetLogEnabled(bool enabled);
    static bool IsLogEnabled();
    // Whether a message of this type would be written: callers on hot paths skip
    // building a message nobody will see.
    static bool IsLogging(LogType type);
    // Echo to stderr (on by default; quiet tools and tests turn it off).
    static void SetStderrEnabled(bool enabled);

    static void ResetForTests();
};

}  // namespace Engine
