#pragma once
// Runs a shell command (the tests start the built tools and the game this way) and
// collects what it writes to standard output; add "2>&1" to the command for stderr.

#include <string>

namespace TestSupport {

struct CommandResult {
    int exitCode = -1;  // -1 when the command could not run or did not exit normally
    std::string output;
};

CommandResult RunCommand(const std::string& command);

}  // namespace TestSupport
