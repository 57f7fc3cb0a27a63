// The main of every test executable. CTest runs each test in a process of its own,
// so a fresh temporary folder per process is a folder per test: TMPDIR and
// TEST_TMPDIR (std::filesystem::temp_directory_path, ::testing::TempDir) and
// XDG_DATA_HOME (where runs without --data-dir save) all point into it, and the
// tools a test starts inherit them. Tests under ctest -j never meet in one folder,
// nor meet the tests of another build tree on the same machine.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "wobble-tests-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("cannot make the tests' temporary folder");
        return 2;
    }
    const fs::path root = pattern;
    const fs::path tmp = root / "tmp";
    const fs::path dataHome = root / "data-home";
    fs::create_directories(tmp);
    fs::create_directories(dataHome);
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("TEST_TMPDIR", tmp.c_str(), 1);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    std::error_code ec;
    fs::remove_all(root, ec);
    return result;
}
