#pragma once
// ABTestController: at start, picks the player's A/B test (the last one holding a
// stored variant, or the one forced from the developer panel; else the newest active
// test, set up as for a new install) and applies it: a fresh Game record (interstitial
// interval 45 s) is published, the version string recorded in the player record,
// the semi-override decided once, older tests' result actions and this test's update
// action run, and "GamePlay.APPLY_AB_TEST" raised. The developer panel gets the test
// and variant pickers.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "framework/event_listener.h"
#include "framework/lifecycle_events.h"
#include "framework/registration.h"
#include "services/ab_test_config.h"

namespace Tavo {

class ServicesController;

class ABTestController : public Engine::Behaviour,
                         public IController,
                         public IEventListener,
                         public IEventStart {
public:
    // Encrypted-store key of the test forced from the developer panel.
    static constexpr std::string_view FORCE_SET_AB_KEY = "ForceSetAB";
    static constexpr std::string_view NO_FORCE_SET = "No Force Set";
    // Dates whose result overrides a newer player's variant; a predicate, when set,
    // answers whether a player of (test date, version) is exempt.
    static const std::vector<ABTestDate::OverrideEntry>& OverrideTable();

    void LocateController() override;
    bool IsActive() const override;
    // Contract: after every awake; the services hub has set its tests up.
    void BehaviourStart() override;
    // Contract: ignores every event.
    void OnEventRaise(std::string_view, const EventParam&) override {}

    // Publishes the Game record for `test` (null: defaults only) and raises
    // "GamePlay.APPLY_AB_TEST".
    void ApplyAbTest(const ABTestConfig* test);

    // The actions by name: result actions take no variant (given -1), update actions
    // the player's variant. A name without an action does nothing.
    static std::map<std::string, std::function<void(int)>> DefaultActions();
    std::map<std::string, std::function<void(int)>> actions = DefaultActions();

private:
    ServicesController* Services() const;
    void CheckSemiOverride(const ABTestDate& cur, const ABTestDate& active,
                           const ABTestConfig& activeTest,
                           const std::vector<ABTestDate::OverrideEntry>& table);
    void OfferTestPicker(const std::vector<const ABTestConfig*>& tests, const ABTestConfig* chosen);
    void OfferVersionPicker(const ABTestConfig& test, int variant);
};

}  // namespace Tavo
