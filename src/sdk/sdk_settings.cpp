#include "sdk/sdk_settings.h"

#include "engine/runtime.h"

namespace Sdk {
namespace {
SdkSettings& Current() {
    static SdkSettings s;
    static const bool hooked = [] {
        Engine::Runtime::AddResetHook([] { Current() = SdkSettings{}; });
        return true;
    }();
    (void)hooked;
    return s;
}
}  // namespace

const SdkSettings& SdkSettings::Get() {
    return Current();
}
void SdkSettings::Set(const SdkSettings& settings) {
    Current() = settings;
}

}  // namespace Sdk
