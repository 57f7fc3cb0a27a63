/*
 * Holds the game's start-up back until consent is settled, and animates the loading dots
 * meanwhile. StartGetConsent prepares the services, picks a consent service and asks it; the
 * answer reaches OnConsentState, which either finishes at once or opens the panel, whose accept
 * button finishes later. Both ways end in Finish, which runs the stored rest of the start-up.
 */
#include "services/consent_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/controllers.h"
#include "sdk/ad_mediation_sdk.h"
#include "sdk/sdk_settings.h"
#include "services/applovin_consent_module.h"
#include "services/services_controller.h"
#include "services/user_location_ip.h"

namespace Tavo {

void ConsentController::StartGetConsent(std::function<void()> done) {
    if (canvasConsent) canvasConsent->SetActive(true);
    if (loadingObj) loadingObj->SetActive(true);
    if (panelConsent) panelConsent->SetActive(false);

    // The SDK stand-ins behave as their settings say from this first call on.
    Sdk::SdkSettings::Set(ServicesConfig::LoadSdkSettings());
    ServicesController* services = Controllers::Get<ServicesController>();
    if (services) services->Init();
    // The SDK asks for consent where the region table says "gdpr".
    if (auto* location =
            services ? dynamic_cast<UserLocationIP*>(&services->Location()) : nullptr) {
        Sdk::AdMediationSdk::SetConsentRegionRule([location](const std::string& country) {
            return location->RegionOf(country) == "gdpr";
        });
    }
    // The mock answers from the stored flag alone, so the editor shows the panel until consent has
    // been accepted once. Testing services and config here also protects the dereference in the
    // other branch.
    if (Engine::Application::isEditor() || !services || !services->config)
        m_ConsentService = std::make_unique<ConsentMock>();
    else
        m_ConsentService =
            std::make_unique<ApplovinConsentModule>(services->config->ApplovinConfig, *this);

    Engine::WeakRef<ConsentController> self(this);
    // The service may answer before CheckConsent returns, as it does for stored consent, so
    // m_ConsentService has to be assigned by now.
    m_ConsentService->CheckConsent([self, done](bool hasConsent) {
        if (ConsentController* controller = self.Get())
            controller->OnConsentState(hasConsent, done);
        else if (done)
            done();  // the gate went away: never hold the game back
    });
}

void ConsentController::OnConsentState(bool hasConsent, std::function<void()> done) {
    if (hasConsent) {
        // After a time-out pass the module ignores this call, so it stores nothing.
        m_ConsentService->SetAcceptConsent();
        Finish(done);
        return;
    }
    Engine::Debug::Log("Consent: asking the player");
    if (panelConsent) panelConsent->SetActive(true);
    if (loadingObj) loadingObj->SetActive(false);
    if (btnConsentURL) {
        // Old listeners go first, so asking again does not stack handlers; on the accept button
        // that would run done twice.
        btnConsentURL->RemoveAllListeners();
        btnConsentURL->AddListener([] {
            ServicesController* services = Controllers::Get<ServicesController>();
            if (services && services->config && !services->config->privacyPolicy.empty())
                services->OpenPrivacyPolicyURL();
            else
                Engine::Debug::LogWarning("No privacy page is configured");
        });
    }
    if (btnAccept) {
        btnAccept->RemoveAllListeners();
        Engine::WeakRef<ConsentController> self(this);
        btnAccept->AddListener([self, done] {
            ConsentController* controller = self.Get();
            if (!controller) return;
            controller->m_ConsentService->SetAcceptConsent();
            controller->Finish(done);
        });
    }
}

void ConsentController::Finish(const std::function<void()>& done) {
    Engine::Debug::Log("Consent: settled, starting the game");
    // The canvas is hidden before done runs, since done starts the rest of the game.
    if (canvasConsent) canvasConsent->SetActive(false);
    if (done) done();
}

void ConsentController::Update() {
    // Unscaled time keeps the dots turning while the game's time scale is zero. At 150 degrees per
    // second a full turn takes 2.4 s, and fmod keeps the angle below 360.
    m_Angle = std::fmod(m_Angle + kLoadingTurnSpeed * Engine::Time::unscaledDeltaTime(), 360.0f);
    if (!loadingObj || !loadingObj->activeSelf()) return;
    loadingObj->transform()->SetLocalEulerAngles({0, 0, -m_Angle});
    // The UI draws no rotation: the dot nearest the angle is the bright one.
    Engine::Transform* t = loadingObj->transform();
    const int count = t->childCount();
    for (int i = 0; i < count; ++i) {
        auto* image = t->GetChild(i)->gameObject()->GetComponent<Engine::UI::Image>();
        if (!image) continue;
        const float at = 360.0f * static_cast<float>(i) / static_cast<float>(count);
        // Shortest distance around the circle. For angle 350 and a dot at 0: 890 mod 360 is 170,
        // minus 180 is -10, so 10 degrees. Adding 540 keeps the fmod argument positive.
        float d = std::fabs(std::fmod(m_Angle - at + 540.0f, 360.0f) - 180.0f);
        // Full brightness at the angle itself, fading to 0.25 from 90 degrees on; a dot 45 degrees
        // away gets 0.625.
        image->color.a = 0.25f + 0.75f * std::max(0.0f, 1.0f - d / 90.0f);
    }
}

}  // namespace Tavo
