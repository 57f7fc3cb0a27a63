/*
 * Brings up the analytics and social SDKs, each behind a small state machine that keeps a second
 * Init from starting the same SDK twice. A call moves the state to Initializing, and the SDK's
 * completion handler settles it and passes the result to the callback. The Firebase module stores
 * its callback and answers directly, while the Facebook module captures it and answers through
 * MainThreadDispatcher. The handlers capture the module itself, so it must outlive a running
 * start.
 */
#include "services/set_up_sdk.h"

#include <memory>

#include "engine/log.h"
#include "sdk/analytics_sdk.h"
#include "sdk/social_sdk.h"
#include "services/main_thread_dispatcher.h"

namespace Tavo {

void SetUpFirebaseModule::Answer(bool ok) {
    if (m_Callback) m_Callback(ok);
}

void SetUpFirebaseModule::Init(std::function<void(bool)> callback) {
    // Stored before the state is checked, so each answer below goes to the latest caller.
    m_Callback = std::move(callback);
    switch (m_State) {
        // A failed start is final for this module: later calls are answered false without asking
        // the SDK again.
        case SdkState::FailInit:
            Engine::Debug::LogError("Call Init Firebase but already fail initialized");
            Answer(false);
            return;
        case SdkState::Initialized:
            Engine::Debug::LogError("Call Init Firebase but initialized");
            Engine::Debug::LogWarning("Firebase App ID:" + Sdk::AnalyticsSdk::AppId());
            Answer(true);
            return;
        case SdkState::Initializing:
            // The pending answer goes to the newer callback.
            Engine::Debug::LogError("Call Init Firebase while initializing");
            return;
        case SdkState::NotInit:
            break;
    }
    m_State = SdkState::Initializing;
    Sdk::AnalyticsSdk::CheckAndFixDependencies([this](bool available, std::string status) {
        // The SDK continues on the main thread itself.
        if (!available) {
            m_State = SdkState::FailInit;
            Engine::Debug::LogError("Could not resolve all Firebase dependencies: " + status);
            Answer(false);
            return;
        }
        m_State = SdkState::Initialized;
        Engine::Debug::LogWarning("Firebase App ID:" + Sdk::AnalyticsSdk::AppId());
        Answer(true);
    });
}

bool SetUpFacebookModule::IsReady() const {
    return Sdk::SocialSdk::IsInitialized();
}

void SetUpFacebookModule::Init(std::function<void(bool)> callback) {
    // The callback is dropped in this state and the next, so callers must not wait for an answer
    // from a repeated Init.
    if (m_State == SdkState::Initialized) {
        Engine::Debug::LogError("Call Init Facebook but initialized");
        return;
    }
    if (m_State == SdkState::Initializing) {
        Engine::Debug::LogError("Call Init Facebook while initializing");
        return;
    }
    // The SDK can be up although this module did not start it; the state then catches up without a
    // second SDK init.
    if (Sdk::SocialSdk::IsInitialized()) {
        m_State = SdkState::Initialized;
        Sdk::SocialSdk::ActivateApp();
        Engine::Debug::Log("Facebook init done");
        // Queued even though the result is known, so both paths answer through the dispatcher. The
        // callback is copied because Init returns first.
        MainThreadDispatcher::Enqueue([callback] {
            if (callback) callback(true);
        });
        return;
    }
    m_State = SdkState::Initializing;
    Sdk::SocialSdk::Init([this, callback] {
        bool ok = Sdk::SocialSdk::IsInitialized();
        if (ok) {
            m_State = SdkState::Initialized;
            Sdk::SocialSdk::ActivateApp();
            Engine::Debug::Log("Facebook init done");
        } else {
            // Back to NotInit rather than FailInit, so a later Init can try again.
            m_State = SdkState::NotInit;
            Engine::Debug::LogError("Facebook init fail");
        }
        Engine::Debug::LogWarning("Facebook SDK Version: " + Sdk::SocialSdk::SdkVersion());
        std::string appId = Sdk::SocialSdk::AppId();
        Engine::Debug::LogWarning("Facebook AppID: " +
                                  (appId.empty() ? std::string("null") : appId));
        MainThreadDispatcher::Enqueue([callback, ok] {
            if (callback) callback(ok);
        });
    });
}

}  // namespace Tavo
