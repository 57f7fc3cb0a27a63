/*
 * Collects the text of each Error message logged while an ErrorLog lives and turns off stderr
 * output. Construction and destruction both reset the shared Engine::Debug state, so keep one
 * instance alive at a time.
 */
#pragma once
// Captures the engine's error lines for a test.

#include <string>
#include <vector>

#include "engine/log.h"

namespace LevelTest {

class ErrorLog {
public:
    ErrorLog() {
        Engine::Debug::ResetForTests();
        Engine::Debug::SetStderrEnabled(false);
        m_id = Engine::Debug::AddListener([this](Engine::LogType type, const std::string& text) {
            if (type == Engine::LogType::Error) lines.push_back(text);
        });
    }
    ~ErrorLog() {
        Engine::Debug::RemoveListener(m_id);
        Engine::Debug::ResetForTests();
    }
    // The listener captures this, and a copy would remove the same listener id again.
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    std::vector<std::string> lines;

private:
    int m_id = 0;
};

}  // namespace LevelTest
