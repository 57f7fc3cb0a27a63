#pragma once
// EventJournal: what an SDK stand-in would send, as JSON lines in its own file under
// the data folder's analytics/ (analytics.jsonl, attribution.jsonl, social.jsonl), so
// that a designer can read what the game reports.
//
// Appending only adds a line to a memory buffer; the buffers reach the disk once per
// second of real time (a frame system) and on FlushAll (the services hub calls it on
// pause and quit). A folder that cannot be written never stops play: the failure is
// logged once, lines are kept up to kMaxBufferedBytes, and beyond that the oldest
// are dropped with one log line per flush. Dropping only moves the start of the
// kept lines; the dropped bytes are given back once they outweigh the kept ones, so
// a push costs the same whether or not the journal is full.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Sdk {

class EventJournal {
public:
    static constexpr std::size_t kMaxBufferedBytes = 1 << 20;

    // The journal of one file name ("analytics.jsonl"); made on first use.
    static EventJournal& Of(std::string_view fileName);

    // Adds one line: the record with a "t" field (seconds of real time) first.
    void Append(std::string_view kind, const nlohmann::ordered_json& record);
    // Writes the buffered lines; false when the file cannot be written (lines kept).
    bool Flush();
    static void FlushAll();

    // Lines appended and not yet written.
    std::size_t BufferedBytes() const { return m_buffer.size() - m_start; }
    // Bytes of every line appended since the journal was made (written, kept or dropped).
    std::size_t AppendedBytes() const { return m_appended; }
    std::string Path() const;

private:
    explicit EventJournal(std::string fileName) : m_fileName(std::move(fileName)) {}
    void DropOldest();
    std::string m_fileName;
    std::string m_buffer;
    std::size_t m_start = 0;  // the kept lines begin here; before it, dropped ones
    std::size_t m_appended = 0;
    bool m_reportedFailure = false;
    bool m_reportedDrop = false;  // since the last flush attempt
};

}  // namespace Sdk
