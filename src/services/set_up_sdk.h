#pragma once
// Start-up modules of the outside SDKs: ISetUpSdkService, the mock (never ready),
// and the modules of the analytics SDK (SetUpFirebaseModule) and the social SDK
// (SetUpFacebookModule).

#include <functional>

namespace Tavo {

enum class SdkState : int { NotInit = 0, Initializing = 1, Initialized = 2, FailInit = 3 };

class ISetUpSdkService {
public:
    virtual ~ISetUpSdkService() = default;
    // Starts the SDK; the callback gets whether it is ready (some states never answer).
    virtual void Init(std::function<void(bool)> callback) = 0;
    virtual SdkState GetState() const = 0;
    virtual bool IsReady() const = 0;
};

class SetUpSdkMock : public ISetUpSdkService {
public:
    void Init(std::function<void(bool)> callback) override {
        if (callback) callback(false);
    }
    SdkState GetState() const override { return SdkState::FailInit; }
    bool IsReady() const override { return false; }
};

class SetUpFirebaseModule : public ISetUpSdkService {
public:
    void Init(std::function<void(bool)> callback) override;
    SdkState GetState() const override { return m_State; }
    bool IsReady() const override { return m_State == SdkState::Initialized; }

private:
    void Answer(bool ok);
    SdkState m_State = SdkState::NotInit;
    std::function<void(bool)> m_Callback;
};

class SetUpFacebookModule : public ISetUpSdkService {
public:
    void Init(std::function<void(bool)> callback) override;
    SdkState GetState() const override { return m_State; }
    bool IsReady() const override;

private:
    SdkState m_State = SdkState::NotInit;
};

}  // namespace Tavo
