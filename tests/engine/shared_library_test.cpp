// Opening a library at run time: a whole one binds its functions; a broken file
// (missing, a folder, cut off, not a library) is refused with its name, and never
// takes the process down.
#include "engine/shared_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
// A real library of this machine: the one SQLite's functions come from.
std::string SqliteLibraryFile() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&sqlite3_libversion), &info) || !info.dli_fname) return {};
    return fs::canonical(info.dli_fname).string();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
}  // namespace

TEST(SharedLibraryTest, AWholeLibraryBindsItsFunctions) {
    const std::string file = SqliteLibraryFile();
    ASSERT_FALSE(file.empty());
    std::string error;
    auto lib = Engine::SharedLibrary::Open(file, error);
    ASSERT_NE(lib, nullptr) << error;
    const char* (*version)() = nullptr;
    ASSERT_TRUE(lib->Bind(version, "sqlite3_libversion", error)) << error;
    EXPECT_STREQ(version(), sqlite3_libversion());
    EXPECT_FALSE(lib->Bind(version, "no_such_function_here", error));
    EXPECT_NE(error.find("no_such_function_here"), std::string::npos) << error;
}

TEST(SharedLibraryTest, BrokenFilesAreRefusedByName) {
    const std::string real = SqliteLibraryFile();
    ASSERT_FALSE(real.empty());
    std::ifstream in(real, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), 20000u);

    TestSupport::TempDir dir;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* said;  // part of the error, beside the file's name
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, "No such file"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, ""},
        {"empty", [](const fs::path& p) { WriteFile(p, ""); }, ""},
        {"text", [](const fs::path& p) { WriteFile(p, "not a library\n"); }, ""},
        {"cut in its header", [&](const fs::path& p) { WriteFile(p, bytes.substr(0, 30)); },
         "cut off"},
        {"cut after its headers", [&](const fs::path& p) { WriteFile(p, bytes.substr(0, 5000)); },
         "cut off"},
        {"cut near its end",
         [&](const fs::path& p) { WriteFile(p, bytes.substr(0, bytes.size() - 100)); }, "cut off"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path path = dir.path() / ("lib" + std::to_string(n++) + ".so");
        c.make(path);
        std::string error;
        EXPECT_EQ(Engine::SharedLibrary::Open(path.string(), error), nullptr) << c.name;
        EXPECT_NE(error.find(path.string()), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
    }
}
