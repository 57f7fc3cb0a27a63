/*
 * Opens zip archives held in memory through libzip and unpacks them below a target directory.
 * ExtractZipFile works in two passes: the first checks the name, type, destination and declared
 * size of the entries and collects them, the second writes them while counting the real bytes. A
 * rejected entry in the first pass therefore leaves no file behind, and a failure in the second
 * removes the files written so far. Both public ways into an archive share OpenArchive, whose
 * result closes itself.
 */
#include "devtools/authoring/zip_utils.h"

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <memory>
#include <system_error>

namespace Tavo::Modules {

namespace fs = std::filesystem;

namespace {

struct ArchiveCloser {
    // Discarding closes the archive without writing changes, which suits archives opened
    // read-only.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive OpenArchive(const std::vector<std::uint8_t>& bytes, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the buffer. It reads from `bytes` in place, so the vector
    // must outlive the archive and stay unchanged meanwhile.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    if (!source) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (!archive) {
        error = std::string("not a zip archive: ") + zip_error_strerror(&zipError);
        // libzip takes over the source only when opening succeeds; after a failure it is still
        // ours to free.
        zip_source_free(source);
    }
    zip_error_fini(&zipError);
    return Archive(archive);
}

bool IsLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Archives made on Unix keep the file mode in the upper 16 bits of the attributes; for other
    // systems those bits are not read as a mode.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(static_cast<mode_t>(attributes >> 16));
}

// Whether `path` (resolved through any links already on disk) lies under `root`.
bool StaysUnder(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto r = root.begin();
    auto p = resolved.begin();
    // Compares whole path components, not characters: for root /a/out the path /a/outside fails at
    // "outside", although its text starts the same. `root` must already be canonical, or equal
    // places could look different.
    for (; r != root.end(); ++r, ++p)
        if (p == resolved.end() || *p != *r) return false;
    return true;
}

}  // namespace

// Judges the text of the name alone, without touching the disk. Both slash kinds count as
// separators on every platform, so "a\..\b" is refused, while "a..b" passes because only a whole
// ".." component is rejected.
bool ZipUtils::IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
    std::size_t start = 0;
    // The bound includes the size because a name ending in a separator leaves start there; the
    // empty last component is compared and the loop ends.
    while (start <= name.size()) {
        const std::size_t end = name.find_first_of("/\\", start);
        const std::size_t stop = end == std::string::npos ? name.size() : end;
        if (name.compare(start, stop - start, "..") == 0) return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

bool ZipUtils::GetZipFileFromByteArray(const std::vector<std::uint8_t>& bytes,
                                       const std::function<void(zip*)>& action,
                                       std::string* error) {
    std::string message;
    Archive archive = OpenArchive(bytes, message);
    if (!archive) {
        if (error) *error = message;
        return false;
    }
    // The archive is closed when this method returns, so the action must not keep the pointer.
    action(archive.get());
    return true;
}

std::vector<std::uint8_t> ZipUtils::ReadFully(std::istream& stream) {
    std::vector<std::uint8_t> bytes;
    char chunk[16384];
    // The last read usually comes up short and sets the fail state, yet still delivers bytes. For
    // 20000 bytes the first round adds 16384 and the second 3616; the third gets none and ends the
    // loop.
    while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0)
        bytes.insert(bytes.end(), chunk, chunk + stream.gcount());
    return bytes;
}

ZipExtractResult ZipUtils::ExtractZipFile(const std::vector<std::uint8_t>& bytes,
                                          const fs::path& targetDirectory, std::size_t bufferSize,
                                          std::uint64_t maxUnpackedBytes) {
    ZipExtractResult result;
    Archive archive = OpenArchive(bytes, result.error);
    if (!archive) return result;

    struct Entry {
        zip_uint64_t index;
        fs::path path;
        bool directory;
    };
    std::error_code ec;
    fs::create_directories(targetDirectory, ec);
    const fs::path root = fs::weakly_canonical(targetDirectory, ec);
    if (ec) {
        result.error = "cannot create " + targetDirectory.string() + ": " + ec.message();
        return result;
    }
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            result.error = "entry " + std::to_string(i) + " cannot be read";
            return result;
        }
        const std::string name = stat.name;
        if (!IsSafeEntryName(name)) {
            result.error = "entry \"" + name + "\" would land outside " + targetDirectory.string();
            return result;
        }
        if (IsLink(archive.get(), index)) {
            result.error = "entry \"" + name + "\" is a link";
            return result;
        }
        // Normalising drops "." components and doubled separators; the check below then follows
        // links already present in the target directory.
        const fs::path path = root / fs::path(name).lexically_normal();
        if (!StaysUnder(root, path)) {
            result.error = "entry \"" + name + "\" would land outside " + targetDirectory.string();
            return result;
        }
        // back() is valid because IsSafeEntryName has already refused an empty name.
        const bool directory = name.back() == '/' || name.back() == '\\';
        if (!directory) {
            // An entry without a declared size counts as 0 here; the second pass still limits its
            // real bytes.
            total += (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
            if (total > maxUnpackedBytes) {
                result.error =
                    "archive unpacks to more than " + std::to_string(maxUnpackedBytes) + " bytes";
                return result;
            }
        }
        entries.push_back({index, path, directory});
    }

    // Undoes the second pass by deleting the recorded files; directories it created stay. The
    // message is passed in ready-made, because the removals overwrite the shared `ec`.
    auto fail = [&](std::string message) {
        for (const fs::path& written : result.written)
            fs::remove(written, ec);
        result.written.clear();
        result.error = std::move(message);
        return result;
    };
    // A size of 0 must be replaced: reading into an empty buffer returns 0, which the loop below
    // takes for the end of the entry.
    std::vector<char> buffer(bufferSize == 0 ? 4096 : bufferSize);
    std::uint64_t unpacked = 0;
    for (const Entry& entry : entries) {
        if (entry.directory) {
            fs::create_directories(entry.path, ec);
            if (ec) return fail("cannot create " + entry.path.string() + ": " + ec.message());
            continue;
        }
        // Archives need not list directories separately, so the parent is created for each file.
        fs::create_directories(entry.path.parent_path(), ec);
        if (ec)
            return fail("cannot create " + entry.path.parent_path().string() + ": " + ec.message());
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(
            zip_fopen_index(archive.get(), entry.index, 0), zip_fclose);
        if (!in) return fail("cannot read entry " + entry.path.string());
        std::ofstream out(entry.path, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot write " + entry.path.string());
        // Recorded before the first byte is written, so a half-written file is removed on failure
        // too.
        result.written.push_back(entry.path);
        for (;;) {
            const zip_int64_t read = zip_fread(in.get(), buffer.data(), buffer.size());
            if (read < 0) return fail("entry " + entry.path.string() + " is damaged");
            if (read == 0) break;
            // Sizes in the directory can lie; the bytes written are what counts.
            unpacked += static_cast<std::uint64_t>(read);
            // Checked before the write, so the chunk that crosses the limit never reaches the
            // file.
            if (unpacked > maxUnpackedBytes)
                return fail("archive unpacks to more than " + std::to_string(maxUnpackedBytes) +
                            " bytes");
            out.write(buffer.data(), read);
            // Flushing hands the data over now, so a full disk shows up in the check below and not
            // unnoticed when the stream closes.
            out.flush();
            if (!out) return fail("cannot write " + entry.path.string());
        }
    }
    // Set only after the last entry, so ok means that the whole archive was unpacked.
    result.ok = true;
    return result;
}

}  // namespace Tavo::Modules
