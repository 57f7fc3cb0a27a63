/*
 * Defines the shared ad results and hands callbacks to the main-thread dispatcher, so a result
 * reaches its receiver from the queue and not from inside the reporting call.
 */
#include "services/ads_types.h"

#include "engine/log.h"
#include "services/main_thread_dispatcher.h"

namespace Tavo {

const AdsEventArgs AdsEventArgs::FAIL{false, ""};
const AdsEventArgs AdsEventArgs::FAIL_NO_ID{false, "Empty ads ID"};
const AdsEventArgs AdsEventArgs::FAIL_NOT_LOADED{false, "Empty ads ID"};
// isSkip defaults to true, so DONE equals DONE_SKIP field by field; DONE_NO_SKIP is the one result
// here with isSkip false.
const AdsEventArgs AdsEventArgs::DONE{true, ""};
const AdsEventArgs AdsEventArgs::DONE_SKIP{true, "", true};
const AdsEventArgs AdsEventArgs::DONE_NO_SKIP{true, "", false};

const char* AdsEnumName(AdsEnum kind) {
    switch (kind) {
        case AdsEnum::BANNER_TOP:
            return "BANNER_TOP";
        case AdsEnum::BANNER_BOTTOM:
            return "BANNER_BOTTOM";
        case AdsEnum::INTERSTITIAL:
            return "INTERSTITIAL";
        case AdsEnum::REWARD:
            return "REWARD";
    }
    return "UNKNOWN";
}

// Both arguments are taken by value and moved into the queued call, so they don't depend on the
// caller's objects still existing when it runs.
void AdsStateData::SafeInvoke(AdsCallback callback, AdsEventArgs result) {
    if (!callback) return;
    MainThreadDispatcher::Enqueue(
        [callback = std::move(callback), result = std::move(result)] { callback(result); });
}

void AdsStateData::SafeInvoke(std::function<void()> action) {
    if (!action) return;
    MainThreadDispatcher::Enqueue(std::move(action));
}

void AdsStateData::DebugLog(const std::string& text) {
    Engine::Debug::Log(text);
}

}  // namespace Tavo
