/*
 * Checks zip extraction against archives built in memory, so no fixture files are needed. MakeZip
 * turns a list of entries into archive bytes, the tests pass those to ZipUtils with a fresh
 * temporary folder, and ReadFile reads back what landed on disk. The refusal tests look at the
 * disk as well as the returned result, since an error alone would not show that nothing had been
 * written.
 */
#include "devtools/authoring/zip_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Tavo::Modules::ZipUtils;

struct ZipEntry {
    std::string name;
    std::string data;  // ignored for directories (names ending in "/")
    // When set, data holds the path the link points to, not file content.
    bool link = false;
};

// The entry strings are handed to libzip without a copy and are read only when the archive closes,
// so entries must outlive zip_close; the reference parameter ensures that.
std::vector<std::uint8_t> MakeZip(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close releases the archive's own reference to the source. This extra one keeps the
    // buffer alive so the finished bytes can be read afterwards, and zip_source_free drops it at
    // the end.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (const ZipEntry& e : entries) {
        zip_int64_t index = 0;
        if (!e.name.empty() && e.name.back() == '/') {
            index = zip_dir_add(archive, e.name.c_str(), 0);
        } else {
            zip_source_t* data = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
            index = zip_file_add(archive, e.name.c_str(), data, ZIP_FL_OVERWRITE);
        }
        EXPECT_GE(index, 0) << e.name;
        // Unix keeps the file mode in the upper 16 bits of the external attributes, hence the
        // shift; the link type there is all that marks the entry as a link.
        if (e.link)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                             ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    EXPECT_EQ(zip_close(archive), 0);
    zip_source_open(target);
    zip_source_seek(target, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    zip_source_read(target, bytes.data(), bytes.size());
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

// A missing file reads as an empty string, so a comparison with expected text fails instead of
// throwing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ZipUtils, ExtractsFilesAndFoldersInChunks) {
    TestSupport::TempDir dir;
    const std::string big(10000, 'x');
    const auto bytes = MakeZip({{"sub/", ""}, {"sub/a.txt", "hello"}, {"b/c/big.bin", big}});
    // Chunks of 7 do not divide 10000: 1428 full ones leave 4 bytes, so a short last chunk is
    // covered too.
    const auto result = ZipUtils::ExtractZipFile(bytes, dir.path() / "out", 7);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ReadFile(dir.path() / "out/sub/a.txt"), "hello");
    EXPECT_EQ(ReadFile(dir.path() / "out/b/c/big.bin"), big);
    // Only the two files count as written; the "sub/" entry does not, though the archive itself
    // holds three entries.
    EXPECT_EQ(result.written.size(), 2u);

    int entries = -1;
    EXPECT_TRUE(ZipUtils::GetZipFileFromByteArray(
        bytes, [&](zip* archive) { entries = static_cast<int>(zip_get_num_entries(archive, 0)); }));
    EXPECT_EQ(entries, 3);
}

TEST(ZipUtils, RefusesEntriesOutsideTheTargetAndWritesNothing) {
    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;
        const char* errorPart;
    };
    const Case cases[] = {
        {"dot-dot", {{"ok.txt", "1"}, {"../evil.txt", "x"}}, "outside"},
        {"nested dot-dot", {{"a/../../evil.txt", "x"}}, "outside"},
        {"backslash dot-dot", {{"a\\..\\..\\evil.txt", "x"}}, "outside"},
        {"absolute", {{"/tmp/evil.txt", "x"}}, "outside"},
        {"drive letter", {{"C:/evil.txt", "x"}}, "outside"},
        {"link", {{"ok.txt", "1"}, {"up", "../../etc", true}}, "link"},
        {"over the cap",
         {{"a.bin", std::string(600, 'a')}, {"b.bin", std::string(600, 'b')}},
         "more than 1000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        // Two levels down, so "../evil.txt" would land in "a", still inside the temporary folder
        // where the checks below can find it.
        const fs::path out = dir.path() / "a" / "out";
        const auto result = ZipUtils::ExtractZipFile(MakeZip(c.entries), out, 4096, 1000);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
        // is_empty throws if the folder is missing, so a refusal must still leave the target
        // created. Where ok.txt precedes the bad entry, this also shows that the good one was not
        // left behind. In the cap case each file's 600 bytes fit and only the sum, 1200, exceeds
        // 1000.
        EXPECT_TRUE(fs::is_empty(out));
        EXPECT_FALSE(fs::exists(dir.path() / "a" / "evil.txt"));
        EXPECT_FALSE(fs::exists(dir.path() / "evil.txt"));
    }
}

TEST(ZipUtils, RefusesAFolderLinkAlreadyOnDisk) {
    TestSupport::TempDir dir;
    fs::create_directories(dir.path() / "out");
    fs::create_directories(dir.path() / "elsewhere");
    // The entry name "sub/x.txt" is harmless by itself; only a look at the disk reveals that it
    // leads out of the target.
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "out" / "sub");
    const auto result = ZipUtils::ExtractZipFile(MakeZip({{"sub/x.txt", "x"}}), dir.path() / "out");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere" / "x.txt"));
}

TEST(ZipUtils, BytesThatAreNoArchive) {
    TestSupport::TempDir dir;
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'z', 'i', 'p'};
    const auto result = ZipUtils::ExtractZipFile(junk, dir.path());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("not a zip archive"), std::string::npos);
    std::string error;
    // The callback must not run when the archive cannot be opened; FAIL reports it if it does.
    EXPECT_FALSE(ZipUtils::GetZipFileFromByteArray(
        junk, [](zip*) { FAIL(); }, &error));
    EXPECT_FALSE(error.empty());
}

TEST(ZipUtils, ReadFullyReadsPastOneChunk) {
    std::istringstream in(std::string(40000, 'q'));
    EXPECT_EQ(ZipUtils::ReadFully(in).size(), 40000u);
}

}  // namespace
