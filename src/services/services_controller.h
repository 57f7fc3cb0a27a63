#pragma once
// ServicesController: the one controller through which the game reaches every
// platform service. It binds the modules (mocks in the editor and in tests that ask
// for them), starts the outside SDKs in a fixed order, turns their readiness answers
// into controller-bus events (queued until its own start, then raised in arrival
// order), keeps and saves the service record and the once-only analytics record,
// ticks "Service.COUNT_ONE_SEC" every second of real time, and keeps the log for the
// support mail.
//
// Files: services_controller.cpp (bindings, start-up, events, frame and pause),
// services_controller_analytics.cpp (the push path), services_controller_ads.cpp
// (ad entry points and pacing), services_controller_milestones.cpp (ad revenue
// milestones), services_controller_support.cpp (log capture, support mail, review,
// privacy page, banner height, ATT analytics).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/routine.h"
#include "flow/storage/data_service.h"
#include "flow/storage/json_service.h"
#include "framework/event_listener.h"
#include "framework/lifecycle_events.h"
#include "framework/registration.h"
#include "services/ab_test_module.h"
#include "services/ads_types.h"
#include "services/analytic_modules.h"
#include "services/analytic_save_data.h"
#include "services/event_count_module.h"
#include "services/i_ads_service.h"
#include "services/remote_config_module.h"
#include "services/score_service.h"
#include "services/service_data.h"
#include "services/services_config.h"
#include "services/set_up_sdk.h"
#include "services/social_services.h"
#include "services/time_module.h"
#include "services/time_server_module.h"
#include "services/user_location_ip.h"

namespace Tavo {

namespace TrackingEvent {
class AnalyticEvent;
}
class ApplovinModule;

// One engine log message kept for the support mail.
struct Logs {
    std::string condition;
    std::string stackTrace;
    int type = 0;
    std::string dateTime;
    static void DescribeJson(Engine::Json::Shape<Logs>& s) {
        s.Field("condition", &Logs::condition)
            .Field("stackTrace", &Logs::stackTrace)
            .Field("type", &Logs::type)
            .Field("dateTime", &Logs::dateTime);
    }
};

class ServicesController : public Engine::Behaviour,
                           public IController,
                           public IEventListener,
                           public IEventAwake,
                           public IEventStart,
                           public IEventUpdate,
                           public IEventPauseApp,
                           public IEventQuitApp {
public:
    static constexpr std::string_view SERVICE_DATA_KEY = "ServiceData";
    static constexpr std::string_view SERVICE_FIRST_TIME = "ServiceFirstTime";
    static constexpr std::string_view SERVER_URL_KEY = "ServerUrl";
    static constexpr std::string_view LAST_TOTAL_REV = "ServicesController.LAST_TOTAL_REV";
    static constexpr std::string_view ANALYTIC_DATA_KEY = "AnalyticEventData";
    // Log messages kept for the support mail; beyond it the oldest are dropped.
    static constexpr std::size_t kMaxSavedLogs = 2000;

    // Set by the scene; loaded from the assets when absent at awake.
    std::shared_ptr<ServicesConfig> config;

    ServicesController();
    ~ServicesController() override;

    // --- Lifecycle (framework) ---
    void LocateController() override;
    bool IsActive() const override;
    void BehaviourAwake() override;
    void BehaviourStart() override;
    void BehaviourUpdate(float deltaTime) override;
    void BehaviourPauseApp(bool isPause) override;
    void BehaviourQuitApp() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

    // --- Service accessors (each ensures the bindings first) ---
    void Init() { EnsureBindings(); }
    IDataService& DataNormal();
    IDataService& DataSecure();
    IJsonService& Json();
    IAdsService& Ads();
    ILeaderBoardService& LeaderBoard();
    ILoginService& Login();
    IScoreService& Score();
    ITimeService& Time();
    IDataService& DataRemote();
    IAnalyticABTestService& ABTest();
    // Assigns and reports a variant of the test when the player takes part
    // (services_controller_ab_test.cpp).
    void SetUpAbTest(const ABTestConfig& test, bool isNewInstall);
    void SetUpAbTest(const ABTestConfig& test) { SetUpAbTest(test, m_IsNewInstall); }
    // Reports an assignment: the test's event with the variant number, the user property.
    void OnAbTestAssigned(const ABTestConfig& test, const std::string& eventName);
    // Set from the command line; replaces the configured remote document address.
    static inline std::string remoteConfigAddressOverride;
    // Set from the command line (QA): the server-time policy stored in the service
    // record from this run on.
    static inline std::optional<ServiceData::TimeCheckType> timeCheckTypeOverride;
    ITimeServer& TimeServer();
    IUserLocation& Location();

    // --- Records and state ---
    void SaveData();
    // Saves and closes both stores cleanly (pause and quit); the next use reopens them.
    void CloseStores();
    void RaiseInitEvent(std::string_view eventName);
    // One server-time request; on success the day counters follow it and
    // "Service.UPDATE_TIME_SERVER" is raised.
    void RequestTimeServer();
    bool IsNewInstall() const { return m_IsNewInstall; }
    const std::string& UserIDFA() const { return m_UserIDFA; }
    bool IsHaveIDFA() const { return !m_UserIDFA.empty(); }
    void RequestUserIdfa();
    ServiceData& GetServiceData() { return *m_ServiceData; }
    const std::vector<std::string>& PendingInitEvents() const { return m_InitEvents; }
    bool IsInitializing() const { return m_IsInitializing; }

    // --- Analytics (services_controller_analytics.cpp) ---
    void PushEvent(const TrackingEvent::AnalyticEvent& event);
    void PushEvent(const std::string& name, float value = 1.0f, AnalyticParams* params = nullptr);
    void PushEvent(const std::string& name, const std::string& position, float value,
                   AnalyticParams* params);
    void PushCachedEvents();
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetPushCustomEventFirebase();
    int GetEventCount(const std::string& name);
    RetentionModule& Retention() { return *m_Retention; }
    const std::vector<IAnalyticEvent*>& Sinks() const { return m_ListAnalytics; }
    // Runs after every pushed event with its name.
    std::function<void(const std::string&)> onPushEvent;

    // --- Ads (services_controller_ads.cpp) ---
    using Action = std::function<void()>;
    void ShowFullAds(Action onClose, Action onShown, Action onNotShown,
                     const std::string& position);
    void ShowFullAds(const std::string& position, Action onClose);
    bool IsCanShowFullAds();
    bool IsCanShowFullAdsWithTime(float seconds);
    bool ShowFullAdsWithTime(float seconds, Action onClose, Action onShown,
                             const std::string& position);
    bool ShowFullAdsWithTime(float seconds, const std::string& position, Action onClose);
    bool ShowFullAdsWithTimeAndCondition(bool condition, float seconds, Action onClose,
                                         Action onShown, const std::string& position);
    void ResetTimeShowFullAds();
    void ShowRewardAds(Action onClose, Action onSkip, bool resetFullAdsTime);
    bool IsRewardLoaded();
    void SetActiveBanner(AdsEnum kind, bool active);
    bool IsConfigNoAds();
    void ActiveNoAds(bool active);
    float LastFullAdsTime() const { return lastFullAdsTime; }
    // Shows the "ad not ready" toast; the screens install theirs (default: a log line).
    static inline std::function<void()> showRewardNotReadyToast;
    // Test hook: the answer of IsRewardLoaded in the editor.
    bool m_IsRewardLoaded = false;

    // --- Milestones (services_controller_milestones.cpp) ---
    void InitMilestoneAd();
    void PushEventMilestoneAd(RevAdType type, int count);
    float GetValueToSum();
    void PushFBLogPurchase();
    void SetRevAllAd(float value) { m_ServiceData->revTotalAd = value; }
    float GetRevAllAd() const { return m_ServiceData->revTotalAd; }
    void AddListMilestoneAd() {}
    static int GetMilestone(int number);

    // --- Support (services_controller_support.cpp) ---
    static const std::vector<Logs>& SaveLog();
    void SendEmail();
    void SaveLogToFile();
    void OpenPrivacyPolicyURL();
    void RateUs();
    // The height to reserve for the bottom banner under a canvas of vertical scale
    // `canvasScaleY`, with the screen's safe-area bottom inset.
    float GetBannerHeight(float canvasScaleY);
    // A white strip ("CanvasBanner") where the bottom banner goes, as high as the
    // banner; made once, later calls only update its height.
    void ShowWhiteBanner();
    static std::string MyEscapeURL(const std::string& text);
    static int GetIntDeviceVerion(const std::string& version);
    // Posts the ATT analytics form; the answer is ignored.
    void SendATTAnalytic(const std::string& eventName);
    void RequestATT() { InitSDKAfterATT(true); }
    void RequestCMP();

private:
    void EnsureBindings();
    void InitBindingInjection();
    void InitServices();
    void InitSDKAfterATT(bool isHaveIDFA);
    void InitAdsAfterGDPR(bool consent, bool appTracking);
    void InitAnalyticAndSetupAbTest();
    void SubscribeLog();
    void InstallFlowReports();
    Engine::Routine IECountOneSec();
    void OnTimeServer(bool ok);
    Engine::Routine IELoadAds();
    Engine::Routine IERequestReviewInfo();
    Engine::Routine IEPost(std::string url, std::vector<std::pair<std::string, std::string>> form);
    void OnPushEvent(const std::string& name);

    std::shared_ptr<ServiceData> m_ServiceData;
    std::shared_ptr<AnalyticSaveData> m_AnalyticSaveData;
    bool isInit = false;
    bool isInitAllServices = false;
    bool isInitAwake = false;
    float lastFullAdsTime = -1.0f;
    bool m_IsShowingFullAds = false;  // an interstitial show awaits its result
    bool m_IsNewInstall = true;
    bool m_IsInitializing = true;
    std::vector<std::string> m_InitEvents;
    std::map<RevAdType, std::vector<int>> m_DictListMilestoneAd;
    AdsEnum bannerPos = AdsEnum::BANNER_BOTTOM;
    bool m_HasReviewInfo = false;
    std::string m_UserIDFA;
    int m_LogListener = 0;

    std::unique_ptr<JsonDotNetModule> m_Json;
    std::unique_ptr<IDataService> m_DataNormal;
    std::unique_ptr<IDataService> m_DataSecure;
    std::unique_ptr<EventCountModule> m_EventCount;
    std::unique_ptr<RetentionModule> m_Retention;
    std::unique_ptr<TimeModule> m_Time;
    std::unique_ptr<FirebaseRemoteConfigModule> m_DataRemote;
    std::unique_ptr<AnalyticABTestModule> m_ABTest;
    std::unique_ptr<TimeServerModule> m_TimeServer;
    std::unique_ptr<UserLocationIP> m_Location;
    std::unique_ptr<ISetUpSdkService> m_SetUpFacebook;
    std::unique_ptr<ISetUpSdkService> m_SetUpFirebase;
    std::unique_ptr<IAdsService> m_Ads;
    std::unique_ptr<ILeaderBoardService> m_LeaderBoard;
    std::unique_ptr<ILoginService> m_Login;
    std::unique_ptr<IScoreService> m_Score;
    std::vector<std::unique_ptr<IAnalyticEvent>> m_OwnedSinks;
    std::vector<IAnalyticEvent*> m_ListAnalytics;
    FirebaseAnalyticModule* m_FirebaseAnalytic = nullptr;
    AdjustAnalyticModule* m_AdjustAnalytic = nullptr;
};

}  // namespace Tavo
