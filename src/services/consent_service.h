#pragma once
// IConsentService: whether the player has consented to personalised ads, asked once.
// ConsentMock (the editor) answers from the stored flag alone.

#include <functional>
#include <string_view>

namespace Tavo {

class IConsentService {
public:
    // Preference key of the stored consent (1 once given).
    static constexpr std::string_view IS_ACCEPT_CONSENT = "IS_ACCEPT_CONSENT";

    virtual ~IConsentService() = default;
    // Answers, now or later, true when start-up may go on without asking the player
    // (consent given before, or not required) and false when the player must accept.
    virtual void CheckConsent(std::function<void(bool)> callback) = 0;
    // Consent is stored.
    virtual bool IsHaveConsent() const;
    // Stores the consent and saves the preference store.
    virtual void SetAcceptConsent();
};

class ConsentMock : public IConsentService {
public:
    void CheckConsent(std::function<void(bool)> callback) override;
};

}  // namespace Tavo
