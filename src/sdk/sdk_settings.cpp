/*
 * Keeps the settings in RunState, so a reset restores the defaults, while the fill rate override
 * lives in its own static, outlasts the reset and is laid over each later Set.
 */
#include "sdk/sdk_settings.h"

#include "sdk/run_state.h"

namespace Sdk {
namespace {
double& FillOverride() {
    static double rate = -1.0;  // none
    return rate;
}
SdkSettings& Current() {
    return RunState<SdkSettings>();
}
}  // namespace

const SdkSettings& SdkSettings::Get() {
    return Current();
}
void SdkSettings::Set(const SdkSettings& settings) {
    Current() = settings;
    if (FillOverride() >= 0.0) Current().adFillRate = FillOverride();
}
void SdkSettings::OverrideFillRate(double rate) {
    FillOverride() = rate;
    Current().adFillRate = rate;
}

}  // namespace Sdk
