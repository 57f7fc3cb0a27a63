// ServicesController: log capture for the support mail, the support mail and its
// log file, the review flow, the privacy page, banner heights and ATT analytics.
#include <chrono>
#include <ctime>
#include <fstream>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/crypto.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/web_request.h"
#include "flow/player_secret.h"
#include "flow/storage/security_player_prefs.h"
#include "framework/pool.h"
#include "sdk/platform_services.h"
#include "services/services_controller.h"

namespace Tavo {
namespace {
// The list is created on first use, and the same first call registers the hook that empties it on
// a runtime reset. The static flag keeps the hook from being added again on later calls.
std::vector<Logs>& LogList() {
    static std::vector<Logs> logs;
    static const bool hooked = [] {
        Engine::Runtime::AddResetHook([] { LogList().clear(); });
        return true;
    }();
    (void)hooked;
    return logs;
}

std::string LocalDateTime() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r fills the caller's own struct, while plain localtime shares one static buffer
    // between calls. The formatted text has 19 characters and fits the buffer.
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &local);
    return buffer;
}

// "2" + Base64(IV + AES-256-CBC(text)) with a key derived from the build's value
// passphrase: readable by support, who hold the settings, and by nobody else.
std::string EncryptForSupport(const std::string& text) {
    std::string error;
    auto settings = SecuritySettings::Load(SecuritySettings::DefaultPath(), &error);
    // Without settings there is no key, so the result is the bare marker with no payload.
    if (!settings) return "2";
    auto salt = Engine::Crypto::AsBytes(settings->salt);
    // The 32 bytes asked for are the key size AES-256 needs.
    Engine::Crypto::Bytes key =
        Engine::Crypto::Pbkdf2HmacSha1(settings->valuePassphrase, salt, 1000, 32);
    Engine::Crypto::Bytes iv(16);
    for (auto& b : iv)
        b = static_cast<std::uint8_t>(Engine::Random::NextUInt() & 0xFF);
    Engine::Crypto::Bytes cipher =
        Engine::Crypto::Aes256CbcEncrypt(key, iv, Engine::Crypto::AsBytes(text));
    // The IV is needed for decryption, so it travels in front: after Base64 decoding, the first 16
    // bytes are the IV and the rest is the cipher text.
    iv.insert(iv.end(), cipher.begin(), cipher.end());
    return "2" + Engine::Crypto::Base64Encode(iv);
}
}  // namespace

// Hands out the live list, not a snapshot: it grows, drops old entries and is cleared while the
// caller holds the reference.
const std::vector<Logs>& ServicesController::SaveLog() {
    return LogList();
}

void ServicesController::SubscribeLog() {
    // A non-zero id means the listener is already in place; a second one would record each message
    // twice.
    if (m_LogListener != 0) return;
    m_LogListener =
        Engine::Debug::AddListener([](Engine::LogType type, const std::string& message) {
            auto& logs = LogList();
            // A full list drops its oldest tenth in one go, so the costly shift of the remaining
            // entries is not repeated for each message. With a limit of 1000, 100 entries go and
            // the next 100 messages fit without another erase.
            if (logs.size() >= kMaxSavedLogs)
                logs.erase(logs.begin(), logs.begin() + kMaxSavedLogs / 10);
            logs.push_back({message, "", static_cast<int>(type), LocalDateTime()});
        });
}

void ServicesController::SaveLogToFile() {
    try {
        // The log is copied into the tree before the two encrypted texts are logged below, so this
        // file's log section does not repeat them. A later save can contain them, since the
        // listener records them like other messages.
        Engine::Json::Tree logs = Engine::Json::Tree::array();
        for (const Logs& l : LogList())
            logs.push_back(Engine::Json::ToTree(l));
        std::string player = EncryptForSupport(Json().ToJson(*Pool::Get<PlayerSecret>()));
        std::string service = EncryptForSupport(Json().ToJson(*m_ServiceData));
        Engine::Debug::Log("serviceDataEncrypt:\n" + service);
        Engine::Debug::Log("playerDataEncrypt:\n" + player);
        std::ofstream out(Engine::Application::persistentDataPath() + "/log.txt",
                          std::ios::trunc | std::ios::binary);
        out << "IDFA:" << m_UserIDFA << "\n\nLog:\n"
            << logs.dump() << "\n\nPlayerData:\n"
            << player << "\n\nServiceData:\n"
            << service;
        // Streams do not throw by default, so a failed open or write shows only in the stream
        // state. Throwing here brings it to the same warning as a JSON or encryption exception.
        if (!out) throw std::runtime_error("write failed");
    } catch (const std::exception&) {
        Engine::Debug::LogWarning("Log file is in use");
    }
}

void ServicesController::SendEmail() {
    // The file is written first so that the attachment holds the current log. A failed save only
    // warns, and the mail is still composed with the same path.
    SaveLogToFile();
    const std::string product = Engine::Application::productName();
    std::string subject =
        product +
        (Engine::Application::platform() == "Android" ? " Android Support" : " IOS Support");
    std::string body =
        product + " version: " + Engine::Application::version() + "\n" + "\n" + "Hello, " + "\n";
    Engine::Debug::Log("message SendEmail: " + body);
    Sdk::MailComposer::Compose(config->emailSupport, subject, body,
                               Engine::Application::persistentDataPath() + "/log.txt", "Support");
}

void ServicesController::OpenPrivacyPolicyURL() {
    EnsureBindings();
    // A policy address made only of blanks counts as not set.
    if (config->privacyPolicy.find_first_not_of(" \t\r\n") == std::string::npos) return;
    Engine::Application::OpenURL(config->privacyPolicy);
}

Engine::Routine ServicesController::IERequestReviewInfo() {
    bool done = false;
    // The callback writes to a local of this coroutine, which the wait below keeps alive until the
    // answer has come.
    Sdk::ReviewService::RequestReviewFlow([this, &done](std::string error) {
        if (!error.empty())
            Engine::Debug::LogError("request review info error:" + error);
        else
            m_HasReviewInfo = true;
        // Set on failure too, otherwise an error would leave the routine waiting forever.
        done = true;
    });
    co_await Engine::WaitUntil([&done] { return done; });
}

void ServicesController::RateUs() {
    Engine::Debug::LogWarning("rate us");
    // Nothing is launched until IERequestReviewInfo has succeeded once. The flag is not cleared
    // here, so later calls launch the flow again.
    if (!m_HasReviewInfo) return;
    Sdk::ReviewService::LaunchReviewFlow([](std::string error) {
        if (!error.empty()) Engine::Debug::LogError("launch review error:" + error);
    });
}

void ServicesController::RequestUserIdfa() {
    // An id that is already known is kept and not asked for again. After a failed request the
    // field stays blank, so the next call tries once more.
    if (m_UserIDFA.find_first_not_of(" \t") != std::string::npos) {
        Engine::Debug::LogWarning("advertisingId " + m_UserIDFA);
        return;
    }
    try {
        m_UserIDFA = Sdk::AdvertisingIdClient::GetId();
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(e.what());
    }
}

float ServicesController::GetBannerHeight(float canvasScaleY) {
    // A scale that is zero or negative falls back to 1, which keeps the division below valid.
    float s = canvasScaleY > 0.0f ? canvasScaleY : 1.0f;
    float h = Ads().GetBannerHeight();
    Engine::Debug::Log("m_Ads.GetBannerHeight() : " + Engine::Json::FloatToTree(h).dump());
    Engine::Debug::Log(Engine::Json::FloatToTree(s).dump());
    float w = static_cast<float>(Engine::Screen::width());
    // A width of 0 gives ratio 0 and so the plain factor.
    float ratio = w > 0.0f ? static_cast<float>(Engine::Screen::height()) / w : 0.0f;
    // Tall screens get a taller strip (the model list is of phones that need none).
    float factor = ratio > 2.0f ? 1.2f : 1.0f;
    // The bottom inset is added before the factor, so it is enlarged as well. On a 1080 x 2400
    // screen (ratio 2.22) with inset 30, banner height 100 and scale 2, the result is 1.2 * (30 +
    // 50) = 96.
    return factor * (Engine::Screen::safeArea().y + h / s);
}

void ServicesController::ShowWhiteBanner() {
    Engine::GameObject* root = nullptr;
    for (Engine::UI::Canvas* c : Engine::FindObjectsOfType<Engine::UI::Canvas>(true))
        if (c->gameObject()->name() == "CanvasBanner") root = c->gameObject();
    // The canvas is built only when none with this name exists, so repeated calls reuse it. One
    // that is found must have a "BannerPlaceholder" child, because the lookup below uses it
    // directly.
    if (!root) {
        root = Engine::GameObject::Create("CanvasBanner");
        auto* canvas = root->AddComponent<Engine::UI::Canvas>();
        canvas->cameraDepth = 998.0f;  // over the screens, under the banner itself
        Engine::GameObject* strip =
            Engine::GameObject::Create("BannerPlaceholder", root->transform());
        auto* rect = strip->AddComponent<Engine::UI::RectTransform>();
        // These anchors stretch the strip over the full width and pin it to the bottom edge, so a
        // width delta of 0 means exactly the parent's width. The height is set at the end.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 0};
        rect->pivot = {0.5f, 0};
        rect->sizeDelta = {0, 0};
        auto* image = strip->AddComponent<Engine::UI::Image>();
        image->shape = Engine::UI::ImageShape::Rect;
        image->color = Engine::Color::white();
    }
    auto* canvas = root->GetComponent<Engine::UI::Canvas>();
    float units = canvas->canvasSize().y;
    // Screen pixels per canvas unit: 2400 pixels over 1200 units give 2. GetBannerHeight divides
    // by it.
    float scale = units > 0.0f ? static_cast<float>(Engine::Screen::height()) / units : 1.0f;
    Engine::GameObject* strip = root->transform()->Find("BannerPlaceholder")->gameObject();
    // Done on every call, so an existing strip follows a changed banner height or screen size.
    strip->GetComponent<Engine::UI::RectTransform>()->sizeDelta.y = GetBannerHeight(scale);
}

std::string ServicesController::MyEscapeURL(const std::string& text) {
    // Sdk::MailComposer::Escape writes a space as %20, never as '+'.
    return Sdk::MailComposer::Escape(text);
}

// Packs major and minor into one comparable number: "14.2.1" gives 14002, as stoi stops at the
// second dot, and "14" gives 14000. In "14.x" the major part is already stored when the minor one
// throws, so the result is 14000; "x.5" throws at once and gives 0.
int ServicesController::GetIntDeviceVerion(const std::string& version) {
    std::size_t dot = version.find('.');
    int major = 0, minor = 0;
    try {
        major = std::stoi(version.substr(0, dot));
        if (dot != std::string::npos) minor = std::stoi(version.substr(dot + 1));
    } catch (const std::exception&) {
        // Parts that are not numbers count as 0.
    }
    return major * 1000 + minor;
}

void ServicesController::SendATTAnalytic(const std::string& eventName) {
    EnsureBindings();
    // Without a host the event is dropped with a warning and not kept for later.
    if (config->attAnalyticHost.empty()) {
        Engine::Debug::LogWarning("ATT analytics host is not set; \"" + eventName + "\" not sent");
        return;
    }
    std::vector<std::pair<std::string, std::string>> form = {
        {"data[bundleId]", Engine::Application::identifier()},
        {"data[eventName]", eventName},
        {"data[deviceModel]", "Desktop"},
        {"data[deviceVersion]", Engine::Application::platform()},
        {"data[appVersion]", Engine::Application::version()}};
    StartCoroutine(IEPost(config->attAnalyticHost + "/sendAnalyticEvent.php", std::move(form)));
}

// Both parameters are taken by value because the coroutine goes on after SendATTAnalytic has
// returned; references to its locals would dangle.
Engine::Routine ServicesController::IEPost(std::string url,
                                           std::vector<std::pair<std::string, std::string>> form) {
    Engine::WebRequest request = Engine::WebRequest::PostForm(url, form);
    request.Send();
    // The request lives in the coroutine's frame, so it has to stay suspended here until the
    // transfer is done. A failure is only logged, with no retry.
    co_await Engine::WaitUntil([&request] { return request.IsDone(); });
    if (!request.Succeeded())
        Engine::Debug::LogWarning("ATT analytics post failed: " + request.Error());
}

}  // namespace Tavo
