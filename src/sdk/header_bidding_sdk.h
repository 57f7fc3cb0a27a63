#pragma once
// HeaderBiddingSdk: stand-in for the header-bidding companion of the ad mediation
// SDK. Bid requests for a slot answer later with a bid response or an error text,
// which the ad module hands on to the mediation SDK as a local extra parameter.

#include <functional>
#include <string>

namespace Sdk {

class HeaderBiddingSdk {
public:
    static void Initialize(const std::string& appId);
    static bool IsInitialized();
    static void SetTesting(bool on);
    static void SetLogging(bool on);
    static void SetUseGeoLocation(bool on);
    static void SetMraidPolicyCustom();
    static void SetAdNetwork(const std::string& network);
    static void SetMraidVersions(const std::string& versions);
    // Answers later: (true, response) or (false, error).
    static void RequestBid(const std::string& slot, int width, int height, bool video,
                           std::function<void(bool ok, std::string payload)> done);
};

}  // namespace Sdk
