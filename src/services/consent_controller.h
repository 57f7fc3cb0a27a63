#pragma once
// ConsentController: the consent gate in front of the whole start-up. The event
// controller hands it the rest of the start-up (`done`) before any awake; it shows
// the consent canvas with a turning loading indicator, asks the consent service, and
// runs `done` at once when consent was given or is not required, or shows the
// consent panel (privacy page and accept, nothing else) and runs `done` on accept.

#include <functional>
#include <memory>

#include "engine/component.h"
#include "framework/consent_gate.h"
#include "services/consent_service.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
}

namespace Tavo {

class ConsentController : public Engine::Behaviour, public IConsentGate {
public:
    // Degrees per second of unscaled time.
    static constexpr float kLoadingTurnSpeed = 150.0f;

    Engine::GameObject* canvasConsent = nullptr;
    Engine::GameObject* loadingObj = nullptr;
    Engine::GameObject* panelConsent = nullptr;
    Engine::UI::Button* btnConsentURL = nullptr;
    Engine::UI::Button* btnAccept = nullptr;

    void StartGetConsent(std::function<void()> done) override;
    // Contract: every frame while active; turns the loading indicator.
    void Update() override;

    IConsentService* ConsentService() const { return m_ConsentService.get(); }
    // Where the loading indicator's highlight is (degrees, 0 to 360).
    float LoadingAngle() const { return m_Angle; }

private:
    void OnConsentState(bool hasConsent, std::function<void()> done);
    void Finish(const std::function<void()>& done);

    std::unique_ptr<IConsentService> m_ConsentService;
    float m_Angle = 0.0f;
};

}  // namespace Tavo
