#pragma once
// Where tests find their fixtures, the shipped assets and the built tools.

#include <string>

namespace TestSupport {
std::string FixturePath(const std::string& relative);
std::string AssetsPath();
std::string BinaryPath(const std::string& tool);
}  // namespace TestSupport

namespace TestSupport {
// Makes the encrypted store use the security settings shipped in the assets.
void UseShippedSecuritySettings();
std::string ShippedSecuritySettingsPath();
}  // namespace TestSupport
