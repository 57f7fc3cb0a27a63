#pragma once
// IAdsService: one source of ads. Every completion callback runs on the main thread,
// one frame or more after the call.

#include <functional>
#include <string>

#include "services/ads_types.h"

namespace Tavo {

class IAdsService {
public:
    virtual ~IAdsService() = default;
    // The unit id of the kind, or the module's name for other values.
    virtual std::string GetInfo(AdsEnum kind) = 0;
    // Whether the user accepted data use for ads.
    virtual bool IsAcceptGDPR() = 0;
    // Loads an ad of the kind; the callback (may be empty) gets the result.
    virtual void Load(AdsEnum kind, AdsCallback callback) = 0;
    // Shows a loaded ad of the kind; the callback (may be empty) gets the result.
    virtual void Show(AdsEnum kind, AdsCallback callback) = 0;
    // Runs `action` when an ad of the kind is clicked.
    virtual void SetOnClick(AdsEnum kind, std::function<void()> action) = 0;
    // Whether an ad of the kind is ready to show.
    virtual bool IsLoaded(AdsEnum kind) = 0;
    // Hides a shown ad of the kind (banners).
    virtual void Hide(AdsEnum kind) = 0;
    // The expected eCPM of the kind.
    virtual double GetEcpm(AdsEnum kind) = 0;
    // The banner's height in screen pixels.
    virtual float GetBannerHeight() = 0;
};

// Nothing loaded unless its test flag says so; answers through the dispatcher.
class AdsMock : public IAdsService {
public:
    explicit AdsMock(bool isLoaded = false) : m_IsLoaded(isLoaded) {}
    std::string GetInfo(AdsEnum) override { return "AdsMock"; }
    bool IsAcceptGDPR() override { return true; }
    void Load(AdsEnum kind, AdsCallback callback) override;
    void Show(AdsEnum kind, AdsCallback callback) override;
    void SetOnClick(AdsEnum, std::function<void()>) override {}
    bool IsLoaded(AdsEnum) override { return m_IsLoaded; }
    void Hide(AdsEnum) override {}
    double GetEcpm(AdsEnum) override { return 0.0; }
    float GetBannerHeight() override;

private:
    bool m_IsLoaded;
};

}  // namespace Tavo
