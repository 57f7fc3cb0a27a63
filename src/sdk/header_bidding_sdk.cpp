/*
 * Makes up a bid text from the slot and size and delivers it after a short delay; the option
 * setters accept their values and do nothing.
 */
#include "sdk/header_bidding_sdk.h"

#include "sdk/run_state.h"
#include "sdk/sdk_clock.h"

namespace Sdk {
namespace {
bool& Initialised() {
    return RunFlag<HeaderBiddingSdk>();
}
}  // namespace

void HeaderBiddingSdk::Initialize(const std::string& appId) {
    // An empty id also switches bidding off again after an earlier successful call.
    Initialised() = !appId.empty();
}
bool HeaderBiddingSdk::IsInitialized() {
    return Initialised();
}
void HeaderBiddingSdk::SetTesting(bool) {}
void HeaderBiddingSdk::SetLogging(bool) {}
void HeaderBiddingSdk::SetUseGeoLocation(bool) {}
void HeaderBiddingSdk::SetMraidPolicyCustom() {}
void HeaderBiddingSdk::SetAdNetwork(const std::string&) {}
void HeaderBiddingSdk::SetMraidVersions(const std::string&) {}

void HeaderBiddingSdk::RequestBid(const std::string& slot, int width, int height, bool video,
                                  std::function<void(bool, std::string)> done) {
    // Decided at the request, so initialising during the delay does not turn a refusal into a bid.
    bool ok = Initialised() && !slot.empty();
    // Slot "main" at 320 by 50 with video gives "bid:main:320x50:video".
    std::string payload = ok ? "bid:" + slot + ":" + std::to_string(width) + "x" +
                                   std::to_string(height) + (video ? ":video" : "")
                             : "NO_BID";
    SdkClock::Later(0.1, [done = std::move(done), ok, payload] {
        if (done) done(ok, payload);
    });
}

}  // namespace Sdk
