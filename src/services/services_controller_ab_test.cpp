// The hub's side of A/B tests: setting a test up and reporting the assignment.
#include <charconv>

#include "engine/log.h"
#include "services/services_controller.h"

namespace Tavo {

void ServicesController::SetUpAbTest(const ABTestConfig& test, bool isNewInstall) {
    EnsureBindings();
    if (!m_ABTest) return;
    // The callback holds test by reference, so the caller's object must live until the assignment
    // is reported. The start-up loop passes elements of the config's own list.
    m_ABTest->SetUpTest(test, isNewInstall,
                        [this, &test](const std::string& e) { OnAbTestAssigned(test, e); });
}

void ServicesController::OnAbTestAssigned(const ABTestConfig& test, const std::string& eventName) {
    Engine::Debug::Log("AB Test event:" + eventName);
    // "AB_20220414_v2": the third part without its first character is the number.
    int version = 0;
    bool parsed = false;
    const auto first = eventName.find('_');
    const auto second = first == std::string::npos ? first : eventName.find('_', first + 1);
    // In "AB_20220414_v2" the second underscore is at 11, so the number starts at 13. A name that
    // ends at that underscore fails this check, which keeps substr within range.
    if (second != std::string::npos && second + 2 <= eventName.size()) {
        std::string_view part(eventName);
        part = part.substr(second + 2);
        part = part.substr(0, part.find('_'));
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), version);
        // The whole part must be digits: "2b" is rejected although from_chars reads the 2, and
        // version is then reset to 1.
        parsed = ec == std::errc() && ptr == part.data() + part.size() && !part.empty();
    }
    if (!parsed) {
        version = 1;
        Engine::Debug::LogError("Version Ab is not a number");
    }
    Engine::Debug::LogWarning("AbTest event value:" + std::to_string(version));
    AnalyticParams params;
    params.Set("version", eventName);
    PushEvent(test.KeyName, static_cast<float>(version), &params);
    SetUserProperty("AB_Version", eventName);
}

}  // namespace Tavo
