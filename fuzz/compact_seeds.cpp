// Copies seed files into a folder, JSON written compact (other text as it is), so
// the fuzzer's input length limit keeps every shipped document whole: indented, the
// largest are twice as long.
//   fuzz_compact_seeds OUT_FOLDER FILE_OR_FOLDER...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {
bool CopyCompact(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto tree = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!tree.is_discarded())
        text = tree.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: fuzz_compact_seeds OUT_FOLDER FILE_OR_FOLDER...\n";
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out, ec);
    int written = 0;
    for (int i = 2; i < argc; ++i) {
        const fs::path source = argv[i];
        auto copy = [&](const fs::path& file) {
            // The folder's name keeps seeds of one name from two folders apart.
            const std::string name = source.filename().string() + "-" + file.filename().string();
            if (!CopyCompact(file, out / name)) {
                std::cerr << "fuzz_compact_seeds: cannot write " << (out / name) << "\n";
                return false;
            }
            ++written;
            return true;
        };
        if (fs::is_directory(source, ec)) {
            for (const auto& entry : fs::directory_iterator(source, ec))
                if (entry.is_regular_file() && !copy(entry.path())) return 1;
        } else if (fs::is_regular_file(source, ec)) {
            if (!copy(source)) return 1;
        } else {
            std::cerr << "fuzz_compact_seeds: no such file or folder: " << source << "\n";
            return 1;
        }
    }
    std::cout << written << " seeds in " << out.string() << "\n";
    return 0;
}
