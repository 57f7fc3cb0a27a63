/*
 * Builds the service modules in two stages, each guarded by a flag and run once. The first binds
 * JSON, storage, time and the two saved records; the second creates the analytics sinks, remote
 * config and A/B tests and starts the SDKs. Accessors trigger the stage they need, so a service
 * can be used before awake. BehaviourAwake runs both, then starts the time request and the
 * routines. SDK answers go through RaiseInitEvent to OnEventRaise, which flushes cached events,
 * loads remote config or shows the banner. SaveData writes the records on pause and quit.
 */
#include "services/services_controller.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "flow/storage/player_prefs_module.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "sdk/event_journal.h"
#include "sdk/social_sdk.h"
#include "services/main_thread_dispatcher.h"

namespace Tavo {

ServicesController::ServicesController() = default;

ServicesController::~ServicesController() {
    // Their routines run on this behaviour: stop them while it is still whole.
    m_TimeServer.reset();
    m_DataRemote.reset();
    m_Location.reset();
    // Zero is the field's initial value, so a controller that did not subscribe has nothing to
    // remove.
    if (m_LogListener != 0) Engine::Debug::RemoveListener(m_LogListener);
}

void ServicesController::LocateController() {
    Controllers::Add(this);
}

bool ServicesController::IsActive() const {
    return gameObject() && gameObject()->activeSelf();
}

// --- Bindings ---

void ServicesController::EnsureBindings() {
    if (isInit) return;
    isInit = true;  // re-entrant calls during binding return at once
    InitBindingInjection();
}

// The order follows the constructor arguments: the stores take m_Json, the event and retention
// counters take the normal store, and the records are read through the secure store. A module
// moved above the one it dereferences would be built from a null pointer.
void ServicesController::InitBindingInjection() {
    if (!config) config = ServicesConfig::Load();
    m_Json = std::make_unique<JsonDotNetModule>();
    m_Time = std::make_unique<TimeModule>();
    m_DataNormal = std::make_unique<PlayerPrefsModule>(*m_Json);
    m_DataSecure = std::make_unique<SecurePlayerPrefsModule>(*m_Json);
    m_Location = std::make_unique<UserLocationIP>(*this, *m_Json);
    m_Location->SetRequestURL(config->locationServiceUrl);
    m_TimeServer = std::make_unique<TimeServerModule>(*this, *m_Json);
    m_EventCount = std::make_unique<EventCountModule>(*m_DataNormal);
    m_Retention = std::make_unique<RetentionModule>(*m_DataNormal);
    // This mock answers Ads() until InitAdsAfterGDPR replaces it, so a reference taken this early
    // must not be kept.
    m_Ads = std::make_unique<AdsMock>(false);

    // The type of the fallback argument selects the record type. The catch builds a new default
    // object because fallback may already have been moved from, so an unreadable record loses its
    // stored values but does not stop start-up.
    auto readRecord = [this](std::string_view key, auto fallback) {
        try {
            return m_DataSecure->GetObject(std::string(key), std::move(fallback));
        } catch (const std::exception& e) {
            // An unreadable record is replaced by a fresh one at the next save.
            Engine::Debug::LogError("The stored " + std::string(key) + " cannot be read (" +
                                    e.what() + "); starting afresh");
            return decltype(fallback){};
        }
    };
    m_ServiceData = std::make_shared<ServiceData>(readRecord(SERVICE_DATA_KEY, ServiceData{}));
    // The record reports its own events through this callback, which leads back into PushEvent.
    m_ServiceData->Init(config->EventConfig(),
                        [this](const std::string& name, float value, AnalyticParams* params) {
                            PushEvent(name, value, params);
                        });
    m_AnalyticSaveData =
        std::make_shared<AnalyticSaveData>(readRecord(ANALYTIC_DATA_KEY, AnalyticSaveData{}));
    InitMilestoneAd();
    // Both records are filled before they are put in the pool, where other code shares the same
    // objects rather than copies.
    Pool::Set(m_ServiceData);
    Pool::Set(m_AnalyticSaveData);
}

IDataService& ServicesController::DataNormal() {
    EnsureBindings();
    return *m_DataNormal;
}
IDataService& ServicesController::DataSecure() {
    EnsureBindings();
    return *m_DataSecure;
}
IJsonService& ServicesController::Json() {
    EnsureBindings();
    return *m_Json;
}
IAdsService& ServicesController::Ads() {
    EnsureBindings();
    return *m_Ads;
}
ILeaderBoardService& ServicesController::LeaderBoard() {
    EnsureBindings();
    // Built on demand for callers that come before InitServices, which later installs its own
    // instance.
    if (!m_LeaderBoard) m_LeaderBoard = std::make_unique<LeaderBoardMock>();
    return *m_LeaderBoard;
}
// The remote module is created only by InitServices, so a first call here runs the whole SDK
// start-up. ABTest works the same way.
IDataService& ServicesController::DataRemote() {
    EnsureBindings();
    InitServices();
    return *m_DataRemote;
}
IAnalyticABTestService& ServicesController::ABTest() {
    EnsureBindings();
    InitServices();
    return *m_ABTest;
}
ITimeService& ServicesController::Time() {
    EnsureBindings();
    return *m_Time;
}
ITimeServer& ServicesController::TimeServer() {
    EnsureBindings();
    return *m_TimeServer;
}
IUserLocation& ServicesController::Location() {
    EnsureBindings();
    return *m_Location;
}
IScoreService& ServicesController::Score() {
    EnsureBindings();
    if (!m_Score) m_Score = std::make_unique<ScoreModule>(*m_DataSecure, LeaderBoard());
    return *m_Score;
}
ILoginService& ServicesController::Login() {
    EnsureBindings();
    if (!m_Login) m_Login = std::make_unique<LoginMock>();
    return *m_Login;
}

// --- Start-up ---

void ServicesController::BehaviourAwake() {
    if (isInitAwake) return;
    // Subscribed first, so that messages logged by the binding and start-up steps below can be
    // kept too.
    SubscribeLog();
    EnsureBindings();
    InstallFlowReports();
    // The settings must be in place before InitServices starts the SDKs that use them.
    Sdk::SdkSettings::Set(ServicesConfig::LoadSdkSettings());
    InitServices();
    // The endpoint's host is a setting (empty in the shipped game: nothing is asked
    // under the default offline policy, and any other policy fails over cleanly).
    const std::string defaultUrl =
        config->timeServerHost.empty()
            ? std::string()
            : config->timeServerHost + std::string(TimeServerModule::REQUEST_URL);
    // An address stored under SERVER_URL_KEY wins over the one built from the configured host.
    m_TimeServer->SetServerURL(m_DataSecure->GetString(std::string(SERVER_URL_KEY), defaultUrl));
    if (timeCheckTypeOverride) {
        // Written into the record rather than only into the module, so the next SaveData keeps the
        // policy for later runs.
        m_ServiceData->timeCheckType = *timeCheckTypeOverride;
        Engine::Debug::Log("Server-time policy from the command line: " +
                           std::to_string(static_cast<int>(*timeCheckTypeOverride)));
    }
    m_TimeServer->SetCheckType(m_ServiceData->timeCheckType);
    // The address and policy must be set before this first request. Answers arrive in
    // OnTimeServer.
    m_TimeServer->RequestTimeAuto(60.0f, [this](bool ok) { OnTimeServer(ok); });
    StartCoroutine(IECountOneSec());
    StartCoroutine(IERequestReviewInfo());
    isInitAwake = true;
}

// Creates the sinks and modules first, then starts the SDKs, then initialises the sinks and sets
// up the tests. The flag is set at the top, so a nested call returns at once instead of building
// everything twice.
void ServicesController::InitServices() {
    if (isInitAllServices) return;
    isInitAllServices = true;
    EnsureBindings();
    // A missing key reads as true, which marks the first run. The key is then set to false for
    // later launches, while m_IsNewInstall stays true for this session and is passed on to the A/B
    // tests.
    m_IsNewInstall = m_DataNormal->GetBool(std::string(SERVICE_FIRST_TIME), true);
    if (m_IsNewInstall) m_DataNormal->SetBool(std::string(SERVICE_FIRST_TIME), false);

    m_SetUpFacebook = std::make_unique<SetUpSdkMock>();
    m_SetUpFirebase = std::make_unique<SetUpFirebaseModule>();
    if (!config->isBroken)
        m_SetUpFirebase->Init([this](bool ok) {
            // Only success is announced. An answer that comes before BehaviourStart waits in the
            // queue.
            if (ok) RaiseInitEvent(EventList::Service::FIREBASE_LOADED);
        });

    m_Login = std::make_unique<LoginMock>();
    m_LeaderBoard = std::make_unique<LeaderBoardMock>();
    m_Score = std::make_unique<ScoreModule>(*m_DataSecure, *m_LeaderBoard);

    auto mock = std::make_unique<AnalyticEventMock>();
    auto social = std::make_unique<FBAnalyticEvent>();
    // m_ListAnalytics keeps raw pointers in call order and m_OwnedSinks owns the same objects, so
    // each sink needs an entry in both. The raw pointer is taken before the move, because get()
    // returns null afterwards.
    m_ListAnalytics.push_back(mock.get());
    m_ListAnalytics.push_back(social.get());
    m_OwnedSinks.push_back(std::move(mock));
    m_OwnedSinks.push_back(std::move(social));
    if (const AdjustAnalyticEventConfig* events = config->EventConfig()) {
        // Events whose isPushEventFirebase is false are collected by name and given to the
        // Firebase sink as its ignore list.
        std::vector<std::string> ignored;
        for (const Param& p : events->listData)
            if (!p.param.isPushEventFirebase) ignored.push_back(p.gameEvent);
        auto firebase =
            std::make_unique<FirebaseAnalyticModule>(m_SetUpFirebase.get(), std::move(ignored));
        m_FirebaseAnalytic = firebase.get();
        m_ListAnalytics.push_back(firebase.get());
        m_OwnedSinks.push_back(std::move(firebase));
        Engine::Debug::LogWarning("Firebase Analytic SDK Version: " + config->firebaseSDKVersion);
    }
    // Called here at start-up and again in OnEventRaise once the remote document has loaded.
    SetPushCustomEventFirebase();
    m_ABTest = std::make_unique<AnalyticABTestModule>(*m_DataNormal, config->abTestConfigs);
    {
        // A copy is extended, so the shared config stays as loaded. The custom-event entry is
        // added only if no entry has its name, which avoids a duplicate.
        std::vector<RemoteConfigData> remoteConfigs = config->remoteConfigs;
        if (config->remoteCustomEventFirebase) {
            const auto& name = config->remoteCustomEventFirebase->Name();
            const bool listed = std::any_of(remoteConfigs.begin(), remoteConfigs.end(),
                                            [&](const auto& c) { return c.Name() == name; });
            if (!listed) remoteConfigs.push_back(*config->remoteCustomEventFirebase);
        }
        m_DataRemote = std::make_unique<FirebaseRemoteConfigModule>(
            *this, *m_Json, m_SetUpFirebase.get(), *m_DataNormal, config->isTestRemoteConfig,
            remoteConfigs);
        // An address from the command line wins when it is not empty.
        m_DataRemote->SetAddress(remoteConfigAddressOverride.empty() ? config->remoteConfigUrl
                                                                     : remoteConfigAddressOverride);
        // Every platform value other than "ios" counts as Android, an empty one included.
        m_DataRemote->SetIsAndroid(config->platform != "ios");
    }
    Engine::Debug::LogWarning("Firebase Remote Config SDK Version: " +
                              config->firebaseRemoteSDKVersion);

    auto adjust = std::make_unique<AdjustAnalyticModule>();
    // Without an event config the Adjust sink is still created and listed, only without its event
    // dictionary and revenue list.
    if (const AdjustAnalyticEventConfig* events = config->EventConfig()) {
        adjust->DictEvent = events->GetDictEvent();
        adjust->hasDictEvent = true;
        std::vector<std::string> rev;
        for (const Param& p : events->listData)
            if (p.param.isAdjustRev) rev.push_back(p.gameEvent);
        adjust->SetListEventRev(std::move(rev));
    }
    // InitSDKAfterATT uses this pointer without a null check, so it must be set before the call
    // further down.
    m_AdjustAnalytic = adjust.get();
    m_ListAnalytics.push_back(adjust.get());
    m_OwnedSinks.push_back(std::move(adjust));

    // A broken configuration leaves analytics off.
    if (config->isBroken)
        for (IAnalyticEvent* sink : m_ListAnalytics)
            sink->SetIsDisable(true);

    // In the editor, or with a broken config, the outside SDKs are not started here and the mocks
    // stay in place.
    if (!Engine::Application::isEditor() && !config->isBroken) InitSDKAfterATT(true);
    InitAnalyticAndSetupAbTest();
}

// Starts Adjust, replaces the Facebook mock with the real set-up, then creates the ads module.
void ServicesController::InitSDKAfterATT(bool isHaveIDFA) {
    m_AdjustAnalytic->InitAdjust(config->adjustConfig.androidID, config->adjustConfig.iosID);
    m_SetUpFacebook = std::make_unique<SetUpFacebookModule>();
    // The result is ignored, so FACEBOOK_LOADED is raised after a failure as well. The tracking
    // flags are set before the event because its handler pushes the cached events.
    m_SetUpFacebook->Init([this, isHaveIDFA](bool) {
        Sdk::SocialSdk::SetAdvertiserTrackingEnabled(isHaveIDFA);
        Sdk::SocialSdk::SetAdvertiserIdCollectionEnabled(isHaveIDFA);
        RaiseInitEvent(EventList::Service::FACEBOOK_LOADED);
    });
    InitAdsAfterGDPR(false, false);
}

void ServicesController::RequestCMP() {
    if (!Engine::Application::isEditor()) InitSDKAfterATT(true);
}

void ServicesController::InitAnalyticAndSetupAbTest() {
    for (IAnalyticEvent* sink : m_ListAnalytics) {
        sink->Init();
        // The config pointer can be null, as the checks in InitServices show, so a sink's Init has
        // to accept that.
        sink->Init(config->EventConfig());
    }
    // With tests A, B and C and a platform version that names B, only B ends up active. The module
    // is then rebuilt from the changed list.
    if (config->isVersionByPlatform) {
        // Only the test the platform's version names runs.
        const std::string& current = config->GetPlatformVersion().abTest;
        for (auto& test : config->abTestConfigs)
            test.IsActive = test.KeyName == current;
        m_ABTest = std::make_unique<AnalyticABTestModule>(*m_DataNormal, config->abTestConfigs);
    }
    for (const auto& test : config->abTestConfigs)
        SetUpAbTest(test, m_IsNewInstall);
}

void ServicesController::BehaviourStart() {
    // Cleared before the loop, so an init event raised by a handler goes out at once instead of
    // joining a queue that is no longer read. The swap also keeps such a handler from changing the
    // list being walked.
    m_IsInitializing = false;
    std::vector<std::string> queued;
    queued.swap(m_InitEvents);
    for (const std::string& name : queued)
        EventController::RaiseEvent(name, EventParam(this));
}

void ServicesController::RaiseInitEvent(std::string_view eventName) {
    if (m_IsInitializing) {
        m_InitEvents.emplace_back(eventName);
        return;
    }
    EventController::RaiseEvent(eventName, EventParam(this));
}

// --- Events, frame, pause ---

void ServicesController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    namespace S = EventList::Service;
    // Both SDK events flush the cache, so cached events are pushed again as each SDK becomes
    // ready.
    if (gameEvent == S::FACEBOOK_LOADED) {
        PushCachedEvents();
    } else if (gameEvent == S::FIREBASE_LOADED) {
        PushCachedEvents();
        EnsureBindings();
        if (m_DataRemote)
            m_DataRemote->Load([this] {
                // Listeners hear of the loaded config before the custom event set is refreshed.
                RaiseInitEvent(EventList::Service::REMOTE_CONFIG_LOADED);
                SetPushCustomEventFirebase();
            });
    } else if (gameEvent == S::INIT_AD_DONE) {
        EnsureBindings();
        // The banner is loaded even when ads are switched off; SetActiveBanner then declines to
        // show it.
        m_Ads->Load(bannerPos, nullptr);
        SetActiveBanner(bannerPos, true);
        StartCoroutine(IELoadAds());
    } else if (gameEvent == S::ON_ADD_ANALYTIC_SAVE_DATA) {
        SaveData();
    }
}

void ServicesController::BehaviourUpdate(float) {
    MainThreadDispatcher::RunQueued();
}

void ServicesController::BehaviourPauseApp(bool isPause) {
    // Mobile systems may end a paused app without a quit call, so pausing has to save.
    if (isPause) SaveData();
}

void ServicesController::BehaviourQuitApp() {
    SaveData();
}

// The records are copied into the secure store before either store is saved; in the other order
// the latest changes would miss this save.
void ServicesController::SaveData() {
    EnsureBindings();
    m_DataSecure->SetObject(std::string(SERVICE_DATA_KEY), *m_ServiceData);
    m_DataSecure->SetObject(std::string(ANALYTIC_DATA_KEY), *m_AnalyticSaveData);
    m_DataNormal->Save();
    m_DataSecure->Save();
    Sdk::EventJournal::FlushAll();
}

// Does not copy the two records into the store, so SaveData must run first if their current values
// are to be kept.
void ServicesController::CloseStores() {
    EnsureBindings();
    m_DataNormal->Close();
    m_DataSecure->Close();
}

Engine::Routine ServicesController::IECountOneSec() {
    for (;;) {
        // Real time keeps the tick going while game time is paused. The wait comes first, so the
        // first event is raised a second after the start.
        co_await Engine::WaitForSecondsRealtime(1.0f);
        EventController::RaiseEvent(EventList::Service::COUNT_ONE_SEC, EventParam(this));
    }
}

void ServicesController::OnTimeServer(bool ok) {
    // A failed request leaves the day counters as they were and raises no event.
    if (!ok) {
        Engine::Debug::Log("Server time not refreshed: the time endpoint failed");
        return;
    }
    Engine::Debug::Log(m_TimeServer->IsHaveTimeNow()
                           ? "Server time refreshed from the endpoint"
                           : "Server time refreshed from the device clock");
    // The counters are updated before the event, so its listeners already read the new day.
    m_Retention->UpdateTimeNow(m_TimeServer->GetTimeNowToLocal().Ticks());
    EventController::RaiseEvent(EventList::Service::UPDATE_TIME_SERVER);
}

void ServicesController::RequestTimeServer() {
    EnsureBindings();
    m_TimeServer->RequestTimeNow([this](bool ok) { OnTimeServer(ok); });
}

}  // namespace Tavo
