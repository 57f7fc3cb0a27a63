/*
 * Keeps the application-wide settings and requests in one shared state object that the static
 * methods read and write. Quitting, pausing and opening a link are only recorded here, for other
 * code to read and act on. The data folder is the exception: it is worked out on first use and
 * created on disk whenever its path is read. There is no locking, so calls from several threads
 * need their own.
 */
#include "engine/application.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace Engine {
namespace {
struct AppState {
    std::string version = WOBBLE_VERSION;
    ProductInfo product;
    std::string dataPath;
    std::string platform = "Linux";
    bool editor = false;
    int targetFps = -1;
    bool quitRequested = false;
    bool paused = false;
    std::string lastUrl;
    std::string unusableDataPath;  // the folder whose creation failed (said once)
    int exitCode = 0;
};
// A function-local static is built on first use, so this also works when called during the
// start-up of other static objects.
AppState& S() {
    static AppState s;
    return s;
}
}  // namespace

const std::string& Application::version() {
    return S().version;
}
void Application::SetProduct(const ProductInfo& product) {
    S().product = product;
}
const std::string& Application::productName() {
    return S().product.productName;
}
const std::string& Application::identifier() {
    return S().product.identifier;
}

// With folder "demo", XDG_DATA_HOME=/data gives /data/demo; without it, HOME=/home/u gives
// /home/u/.local/share/demo. A variable that is set but empty counts as unset.
std::string Application::DefaultDataPath() {
    namespace fs = std::filesystem;
    const std::string folder =
        S().product.dataFolder.empty() ? std::string("engine-app") : S().product.dataFolder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / folder).string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / folder).string();
    return (fs::temp_directory_path() / folder).string();
}

const std::string& Application::persistentDataPath() {
    AppState& s = S();
    // The default is fixed at the first read, so SetProduct must come before it to have its folder
    // used. Setting an empty path brings the default back on the next read.
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
    std::error_code ec;
    std::filesystem::create_directories(s.dataPath, ec);
    // A failure is logged once per folder, though creation is tried on every call. A success
    // clears the mark, so a later failure is logged again.
    if (ec && s.unusableDataPath != s.dataPath) {
        s.unusableDataPath = s.dataPath;
        Debug::LogError("Cannot create data folder " + s.dataPath + ": " + ec.message());
    } else if (!ec) {
        s.unusableDataPath.clear();
    }
    return s.dataPath;
}
void Application::SetPersistentDataPath(const std::string& path) {
    S().dataPath = path;
}
const std::string& Application::platform() {
    return S().platform;
}
void Application::SetPlatform(const std::string& name) {
    S().platform = name;
}
bool Application::isEditor() {
    return S().editor;
}
void Application::SetIsEditor(bool editor) {
    S().editor = editor;
}
// The names must match exactly, including case.
bool Application::isMobilePlatform() {
    return S().platform == "Android" || S().platform == "IPhonePlayer";
}
int Application::targetFrameRate() {
    return S().targetFps;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFps = fps;
}
void Application::Quit() {
    S().quitRequested = true;
}
bool Application::isQuitRequested() {
    return S().quitRequested;
}
bool Application::isPaused() {
    return S().paused;
}
void Application::OpenURL(const std::string& url) {
    S().lastUrl = url;
    Debug::Log("Open URL: " + url);
}
const std::string& Application::lastOpenedURL() {
    return S().lastUrl;
}
void Application::SetExitCode(int code) {
    // The first non-zero code wins: 3 followed by 5 leaves 3, and a later 0 does not clear it.
    if (S().exitCode == 0) S().exitCode = code;
}
int Application::exitCode() {
    return S().exitCode;
}

void Application::Internal::SetPaused(bool paused) {
    S().paused = paused;
}
void Application::Internal::ClearQuitRequest() {
    S().quitRequested = false;
}
// Clears what belongs to one run; the product, data path, platform and version stay as they were
// set.
void Application::Internal::Reset() {
    AppState& s = S();
    s.quitRequested = false;
    s.paused = false;
    s.targetFps = -1;
    s.editor = false;
    s.lastUrl.clear();
    s.unusableDataPath.clear();
    s.exitCode = 0;
}

}  // namespace Engine
