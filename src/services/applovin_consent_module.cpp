/*
 * Settles at start-up whether the player must be asked for consent, from a stored flag or from the
 * mediation SDK's answer. The pending callback is shared by the SDK's notice and the time-out
 * coroutine: whichever comes first takes it through Answer, and the later one finds it empty and
 * stops.
 */
#include "services/applovin_consent_module.h"

#include <string>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "sdk/ad_mediation_sdk.h"

namespace Tavo {

namespace {
std::string Trim(const std::string& s) {
    // For " ab " the first kept index is 1 and the last is 2, so substr takes 2 - 1 + 1 = 2
    // characters.
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
}  // namespace

bool IConsentService::IsHaveConsent() const {
    return Engine::PlayerPrefs::HasKey(std::string(IS_ACCEPT_CONSENT));
}

void IConsentService::SetAcceptConsent() {
    Engine::PlayerPrefs::SetInt(std::string(IS_ACCEPT_CONSENT), 1);
    Engine::PlayerPrefs::Save();
}

void ConsentMock::CheckConsent(std::function<void(bool)> callback) {
    if (callback) callback(IsHaveConsent());
}

ApplovinConsentModule::ApplovinConsentModule(AdsConfig config, Engine::Behaviour& coroutiner)
    : m_ApplovinConfig(std::move(config)), m_Coroutiner(&coroutiner) {}

ApplovinConsentModule::~ApplovinConsentModule() {
    *m_Alive = false;
}

void ApplovinConsentModule::CheckConsent(std::function<void(bool)> callback) {
    if (IsHaveConsent()) {
        if (callback) callback(true);
        return;
    }
    const bool android = Engine::Application::platform() == "Android";
    AdsPlatformConfig& platform = android ? m_ApplovinConfig.android : m_ApplovinConfig.ios;
    platform.appID = Trim(platform.appID);
    // Stored before the key check because Answer, used by the failure branch too, takes the
    // callback from this member.
    m_OnConsentState = std::move(callback);
    if (platform.appID.empty()) {
        Engine::Debug::LogError("Applovin ID null, cannot init SDK for Consent");
        Answer(false);
        return;
    }
    Sdk::AdMediationSdk::SetSdkKey(platform.appID);
    // m_Alive is the owning reference, so this weak copy expires with the module. The lambda tests
    // it before touching a member.
    std::weak_ptr<bool> alive = m_Alive;
    Sdk::AdMediationSdk::Initialize([this, alive] {
        if (alive.expired() || !m_OnConsentState) return;
        using State = Sdk::AdMediationSdk::ConsentDialogState;
        // A state other than DoesNotApply goes to the player, and nothing is stored here.
        if (Sdk::AdMediationSdk::GetConsentDialogState() == State::DoesNotApply) {
            SetAcceptConsent();
            Answer(true);
        } else {
            Answer(false);
        }
    });
    m_Coroutiner->StartCoroutine(IETimeOut());
}

void ApplovinConsentModule::SetAcceptConsent() {
    if (m_PassedOnTimeOut) return;  // nothing was decided: the next start asks again
    IConsentService::SetAcceptConsent();
}

void ApplovinConsentModule::Answer(bool hasConsent) {
    // Emptied before the call, so a late notice or time-out cannot answer a second time.
    auto callback = std::move(m_OnConsentState);
    m_OnConsentState = nullptr;
    if (callback) callback(hasConsent);
}

Engine::Routine ApplovinConsentModule::IETimeOut() {
    std::weak_ptr<bool> alive = m_Alive;
    co_await Engine::WaitForSecondsRealtime(kAnswerTimeoutSeconds);
    if (alive.expired() || !m_OnConsentState) co_return;
    Engine::Debug::LogWarning("The consent SDK did not answer within " +
                              std::to_string(static_cast<int>(kAnswerTimeoutSeconds)) +
                              " s: starting without the consent dialog");
    // Set before Answer(true), because the callback may call SetAcceptConsent straight away and
    // the pass must not be stored as consent.
    m_PassedOnTimeOut = true;
    Answer(true);
}

}  // namespace Tavo
