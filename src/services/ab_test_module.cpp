/*
 * Gives a player a lasting variant for each test and reads it back. SetUpTest validates, checks
 * eligibility, draws and stores; GetValue later reconciles the stored number with the current
 * configuration. Configs are copied at construction, while the data service is only borrowed and
 * must outlive the module.
 */
#include "services/ab_test_module.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/log.h"
#include "engine/random.h"

namespace Tavo {

namespace {

bool IsBlank(const std::string& t) {
    return std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void Error(const std::string& text) {
    Engine::Debug::LogError("AB " + text);
}

}  // namespace

AnalyticABTestModule::AnalyticABTestModule(IDataService& data,
                                           const std::vector<ABTestConfig>& configs)
    : m_Data(&data) {
    // When two configs share a key name, the later one replaces the earlier.
    for (const auto& c : configs)
        m_Configs[c.KeyName] = c;
}

// Keeps going after most errors so that one run logs them together; only a blank key stops at
// once, as the other messages quote it.
bool AnalyticABTestModule::Validate(const ABTestConfig& t) {
    if (IsBlank(t.KeyName)) {
        Error("Key name is empty");
        return false;
    }
    bool ok = true;
    std::set<std::string> seen;
    for (const auto& name : t.ListEventsAB) {
        if (IsBlank(name)) {
            Error("event name is empty:" + t.KeyName);
            ok = false;
        } else if (!seen.insert(name).second) {
            Error("Duplicate event name:" + t.KeyName);
            ok = false;
        }
    }
    if (t.ListEventsAB.size() != t.ListRandomRatio.size()) {
        Error("Event array and ratio array are not same size:" + t.KeyName);
        ok = false;
    }
    // The wide type keeps large weights from overflowing the total.
    long long sum = 0;
    for (int w : t.ListRandomRatio)
        sum += w;
    // A negative total cannot be drawn from either.
    if (t.ListRandomRatio.empty() || sum <= 0) {
        Error("Sum ratio = 0:" + t.KeyName);
        ok = false;
    }
    // A zero weight is only a warning: it switches a variant off without making the test invalid.
    for (std::size_t i = 0; i < t.ListRandomRatio.size() && i < t.ListEventsAB.size(); ++i)
        if (t.ListRandomRatio[i] == 0)
            Engine::Debug::LogWarning("AB ratio = 0: " + t.KeyName + "," + t.ListEventsAB[i] +
                                      " (warning)");
    const int count = static_cast<int>(t.ListEventsAB.size());
    if (ok && t.IsForceValue && (t.ForceValue < 0 || t.ForceValue >= count)) {
        // A forced variant that does not exist would name no event.
        Error("Force value is not a variant:" + t.KeyName);
        ok = false;
    }
    return ok;
}

int AnalyticABTestModule::DrawIndex(const std::vector<int>& weights, int variantCount) {
    float sum = 0;
    for (int w : weights)
        sum += static_cast<float>(w);
    if (!weights.empty() && sum > 0) {
        const float r = Engine::Random::Range(0.0f, sum);
        float running = 0;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            // Without this skip, a draw of exactly 0 would pick a leading variant whose weight is
            // 0.
            if (weights[i] <= 0) continue;
            running += static_cast<float>(weights[i]);
            if (r <= running) return static_cast<int>(i);
        }
    }
    return Engine::Random::Range(0, variantCount);
}

void AnalyticABTestModule::SetUpTest(const ABTestConfig& t, bool isNewInstall,
                                     const std::function<void(const std::string&)>& log) {
    if (!Validate(t)) return;
    const int count = static_cast<int>(t.ListEventsAB.size());
    if (!t.IsActive || count == 0 || (t.IsOnlyNewInstall && !isNewInstall)) return;
    // An existing value is kept, so a player stays in the same variant even if the weights change.
    if (m_Data->HasKey(t.KeyName)) return;
    // The forced value needs no modulo, since Validate has checked its range.
    const int variant = t.IsForceValue ? t.ForceValue : DrawIndex(t.ListRandomRatio, count) % count;
    m_Data->SetInt(t.KeyName, variant);
    m_Data->SetInt("Ver" + t.KeyName, 1);
    if (log) log(t.ListEventsAB[static_cast<std::size_t>(variant)]);
    Engine::Debug::Log("AB Test: " + t.KeyName);
    Engine::Debug::Log("AB Value: " + std::to_string(variant));
}

bool AnalyticABTestModule::IsActive(const std::string& keyName) const {
    auto it = m_Configs.find(keyName);
    return it != m_Configs.end() && it->second.IsActive;
}

// The pointer leads into the module's own map, which is filled only in the constructor, so it
// stays valid as long as the module lives.
const ABTestConfig* AnalyticABTestModule::GetConfig(const std::string& keyName) const {
    auto it = m_Configs.find(keyName);
    return it == m_Configs.end() ? nullptr : &it->second;
}

// For a configured test the caller's default is ignored in favour of the test's own, and a forced
// value beats a stored one. The modulo covers a list that has shrunk: a stored 3 with two variants
// left reads as 1. A negative value is returned unchanged.
int AnalyticABTestModule::GetValue(const std::string& keyName, int defaultValue) {
    const ABTestConfig* t = GetConfig(keyName);
    if (!t) return m_Data->GetInt(keyName, defaultValue);
    if (t->IsForceValue) return t->ForceValue;
    const int v = m_Data->GetInt(keyName, t->DefaultValue);
    const int count = static_cast<int>(t->ListEventsAB.size());
    if (v < 0 || count == 0) return v;
    return v % count;
}

}  // namespace Tavo
