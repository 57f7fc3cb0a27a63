#pragma once
// IConsentGate: the seam through which the consent controller holds back start-up.
// When an active component implementing it exists in the scene, the live
// EventController deactivates its own object and calls StartGetConsent before any
// participant awakes; when `done` runs it reactivates and finishes its start-up.

#include <functional>

namespace Tavo {

class IConsentGate {
public:
    virtual ~IConsentGate() = default;
    // Called once, after every controller and group is registered (so the services
    // hub's configuration is reachable through Controllers). Runs `done` exactly
    // once when consent is settled, now or in a later frame.
    virtual void StartGetConsent(std::function<void()> done) = 0;
};

}  // namespace Tavo
