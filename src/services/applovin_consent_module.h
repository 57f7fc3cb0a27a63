#pragma once
// ApplovinConsentModule: the consent service over the ad mediation SDK. A stored
// consent passes at once; otherwise the SDK is initialised with the platform's key
// and, once it answers, consent that does not apply here is stored and passes, while
// consent that applies (or a missing key) asks the player. An SDK that does not
// answer within kAnswerTimeoutSeconds never locks the player out: start-up goes on
// without the dialog (logged, nothing stored, so the next start asks again).

#include <functional>

#include "engine/component.h"
#include "engine/routine.h"
#include "services/ads_types.h"
#include "services/consent_service.h"

namespace Tavo {

class ApplovinConsentModule : public IConsentService {
public:
    static constexpr float kAnswerTimeoutSeconds = 10.0f;

    // `coroutiner` runs the answer's time-out and outlives this module.
    ApplovinConsentModule(AdsConfig config, Engine::Behaviour& coroutiner);
    ~ApplovinConsentModule() override;

    void CheckConsent(std::function<void(bool)> callback) override;
    // Stores the consent, except for the pass given when the SDK did not answer.
    void SetAcceptConsent() override;

private:
    void Answer(bool hasConsent);
    Engine::Routine IETimeOut();

    AdsConfig m_ApplovinConfig;
    Engine::Behaviour* m_Coroutiner;
    std::function<void(bool)> m_OnConsentState;
    bool m_PassedOnTimeOut = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace Tavo
