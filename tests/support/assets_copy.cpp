/*
 * Copies the assets into a test's own folder, points the game's asset root there until the object
 * is destroyed, and rewrites single values in the copied configuration.
 */
#include "support/assets_copy.h"

#include <fstream>

#include "level_data/asset_locator.h"
#include "support/test_env.h"

namespace TestSupport {

AssetsCopy::AssetsCopy(std::filesystem::path folder) : m_path(std::move(folder)) {
    std::filesystem::copy(AssetsPath(), m_path, std::filesystem::copy_options::recursive);
    Tavo::AssetLocator::SetAssetsRoot(m_path);
}

AssetsCopy::~AssetsCopy() {
    Tavo::AssetLocator::SetAssetsRoot(AssetsPath());
}

void PatchConfig(const std::filesystem::path& assets, const std::string& file,
                 const std::string& pointer, nlohmann::json value) {
    const std::filesystem::path path = assets / "config" / file;
    // The temporary input stream is closed when this statement ends, before the same file is
    // truncated for writing; ordered_json keeps its key order.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(std::ifstream(path));
    doc[nlohmann::ordered_json::json_pointer(pointer)] = std::move(value);
    std::ofstream(path) << doc.dump(2);
}

}  // namespace TestSupport
