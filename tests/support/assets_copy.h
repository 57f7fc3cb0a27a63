#pragma once
// AssetsCopy: the shipped assets copied into a folder of the test's own, which the
// game reads while the object lives (the shipped ones again after), so that a test
// may spoil or patch its configuration files. PatchConfig rewrites one value of one.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace TestSupport {

class AssetsCopy {
public:
    explicit AssetsCopy(std::filesystem::path folder);
    ~AssetsCopy();
    AssetsCopy(const AssetsCopy&) = delete;
    AssetsCopy& operator=(const AssetsCopy&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Sets the value at `pointer` ("/ads/appID") of config/`file` under `assets`.
void PatchConfig(const std::filesystem::path& assets, const std::string& file,
                 const std::string& pointer, nlohmann::json value);

}  // namespace TestSupport
