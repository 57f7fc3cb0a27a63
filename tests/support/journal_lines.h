#pragma once
// Reading what the SDK stand-ins wrote: the JSON lines of one journal file under a
// data folder's analytics/ (none where it does not exist). Throws on a torn line.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace TestSupport {

std::vector<nlohmann::json> JournalLines(const std::filesystem::path& dataDir,
                                         const std::string& file);

}  // namespace TestSupport
