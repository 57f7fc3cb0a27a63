/*
 * Reads a journal line by line and returns the records in file order.
 */
#include "support/journal_lines.h"

#include <fstream>

namespace TestSupport {

std::vector<nlohmann::json> JournalLines(const std::filesystem::path& dataDir,
                                         const std::string& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dataDir / "analytics" / file);
    // Blank lines are not skipped: parse throws on an empty string too.
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace TestSupport
