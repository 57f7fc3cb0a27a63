#pragma once
// Zip archives held in memory (libzip), for the authoring tools. Extraction refuses
// entries that would land outside the target folder (absolute paths, ".." segments,
// links) and archives that unpack to more than a cap. Not part of the browser build.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <vector>

struct zip;

namespace Tavo::Modules {

struct ZipExtractResult {
    bool ok = false;
    std::string error;                           // the refused entry or the failure; empty when ok
    std::vector<std::filesystem::path> written;  // files created, in archive order
};

class ZipUtils {
public:
    static constexpr std::uint64_t DEFAULT_MAX_UNPACKED_BYTES = 256ull * 1024 * 1024;

    // Opens the bytes as an archive and hands it to `action` (never with a null
    // archive); false with `error` set when the bytes are no zip archive.
    static bool GetZipFileFromByteArray(const std::vector<std::uint8_t>& bytes,
                                        const std::function<void(zip*)>& action,
                                        std::string* error = nullptr);
    // Everything left in the stream, read in chunks of 16384 bytes.
    static std::vector<std::uint8_t> ReadFully(std::istream& stream);
    // Every entry checked first, then written under `targetDirectory` in chunks of
    // `bufferSize`. On any refusal nothing is written; a failure midway removes the
    // files this call created.
    static ZipExtractResult ExtractZipFile(
        const std::vector<std::uint8_t>& bytes, const std::filesystem::path& targetDirectory,
        std::size_t bufferSize = 4096, std::uint64_t maxUnpackedBytes = DEFAULT_MAX_UNPACKED_BYTES);
    // Whether an archive entry name stays inside the folder it is extracted to.
    static bool IsSafeEntryName(const std::string& name);
};

}  // namespace Tavo::Modules
