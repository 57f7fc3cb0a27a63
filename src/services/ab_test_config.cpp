/*
 * Derives dates, version numbers and action names from the strings of a test, and answers the
 * override questions the controller asks. Numbers are parsed from the names on each call, so
 * renaming a key or a variant changes the results at once. ABTestDate takes a snapshot of date and
 * version but keeps a bare pointer to its config, which must outlive it.
 */
#include "services/ab_test_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/random.h"

namespace Tavo {

namespace {

// The whole tail must be one number: "AB_20241018" gives 20241018, while "AB_2024x", an empty tail
// or an int overflow gives 0.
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

// Variant index and version differ: index 1 named "AB_20241108_v3" gives 3. An index out of range
// gives 0, the same answer as a real version 0.
int ABTestConfig::GetVersion(int index) const {
    if (index < 0 || index >= static_cast<int>(ListEventsAB.size())) return 0;
    return IntAfterLast(ListEventsAB[static_cast<std::size_t>(index)], 'v');
}

// A blank on either side matches, so a test without a platform suits them all. Otherwise case is
// ignored but lengths must agree.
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

ABTestDate ABTestConfig::GetAbTestDate(int index) const {
    return ABTestDate{this, Date(), GetVersion(index)};
}

std::string ABTestConfig::GetUpdateAbTestAction() const {
    if (!IsBlank(customUpdateAction)) return customUpdateAction;
    return std::string(UPDATE_PREFIX) + std::to_string(Date());
}

std::string ABTestConfig::GetResultAbTestAction() const {
    if (!IsBlank(customResultAction)) return customResultAction;
    return std::string(RESULT_PREFIX) + std::to_string(Date());
}

std::string ABTestConfig::GetAbTestAction(std::string_view prefix) const {
    return prefix == UPDATE_PREFIX ? GetUpdateAbTestAction() : GetResultAbTestAction();
}

bool ABTestConfig::CheckSemiOverride() const {
    if (percentOverride <= 0) return false;
    return Engine::Random::Range(0.0f, 100.0f) <= percentOverride;
}

// The weights are reset even when the names stay as they are for want of a number after "_v". With
// a first name "AB_20241108_v2" the next ones become "_v3" and "_v4"; the first is kept.
void ABTestConfig::SetDefaultRatioAndAB() {
    ListRandomRatio.assign(ListEventsAB.size(), 1);
    if (ListEventsAB.empty()) return;
    const auto at = ListEventsAB.front().find("_v");
    if (at == std::string::npos) return;
    const std::string_view digits = std::string_view(ListEventsAB.front()).substr(at + 2);
    int first = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), first);
    if (ec != std::errc()) return;
    for (std::size_t i = 1; i < ListEventsAB.size(); ++i)
        ListEventsAB[i] = KeyName + "_v" + std::to_string(first + static_cast<int>(i));
}

std::string ABTestDate::FullVersion() const {
    return (config ? config->KeyName : std::string()) + "_v" + std::to_string(version);
}

// Table order decides, because the first fitting entry wins; the caller sorts newest first to get
// the latest date. Test date 20241018 and active date 20241108 accept an entry of 20241018. An
// entry with no flag at its index counts as switched off.
bool ABTestDate::IsOverrideResult(const ABTestDate& active, const std::vector<OverrideEntry>& table,
                                  const std::vector<bool>& applyFlags, int& overrideDate) const {
    overrideDate = -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const OverrideEntry& entry = table[i];
        if (entry.date < date || entry.date > active.date) continue;
        if (i >= applyFlags.size() || !applyFlags[i]) continue;
        if (entry.isExempt && entry.isExempt(date, version)) continue;
        overrideDate = entry.date;
        return true;
    }
    return false;
}

// The strings are the JSON names, so a member can be renamed without touching the data as long as
// its string stays.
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
