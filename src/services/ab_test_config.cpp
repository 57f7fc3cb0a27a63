#include "services/ab_test_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Tavo {

namespace {

int IntAfterLast(std::string_view text, char mark) {
    const auto at = text.rfind(mark);
    if (at == std::string_view::npos) return 0;
    text.remove_prefix(at + 1);
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && ptr == text.data() + text.size() ? v : 0;
}

bool IsBlank(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

int ABTestConfig::Date() const {
    return IntAfterLast(KeyName, '_');
}

int ABTestConfig::GetVersion(int index) const {
    if (index < 0 || index >= static_cast<int>(ListEventsAB.size())) return 0;
    return IntAfterLast(ListEventsAB[static_cast<std::size_t>(index)], 'v');
}

bool ABTestConfig::IsPlatform(const std::string& platformName) const {
    if (IsBlank(platform) || IsBlank(platformName)) return true;
    return std::equal(
        platform.begin(), platform.end(), platformName.begin(), platformName.end(),
        [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

std::optional<std::string> ABTestConfig::GetLastAbName() const {
    if (ListEventsAB.empty()) return std::nullopt;
    return ListEventsAB.back();
}

void ABTestConfig::DescribeJson(Engine::Json::Shape<ABTestConfig>& s) {
    using A = ABTestConfig;
    s.Field("KeyName", &A::KeyName)
        .Field("IsActive", &A::IsActive)
        .Field("IsOnlyNewInstall", &A::IsOnlyNewInstall)
        .Field("IsOverride", &A::IsOverride)
        .Field("ListEventsAB", &A::ListEventsAB)
        .Field("ListRandomRatio", &A::ListRandomRatio)
        .Field("DefaultValue", &A::DefaultValue)
        .Field("IsForceValue", &A::IsForceValue)
        .Field("ForceValue", &A::ForceValue)
        .Field("platform", &A::platform)
        .Field("customResultAction", &A::customResultAction)
        .Field("customUpdateAction", &A::customUpdateAction)
        .Field("isSemiOverride", &A::isSemiOverride)
        .Field("percentOverride", &A::percentOverride);
}

}  // namespace Tavo
