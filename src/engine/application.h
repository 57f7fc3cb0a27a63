#pragma once
// Facts about the running application and its quit and pause signals.

#include <string>

namespace Engine {

// Who the running program is. The engine knows no product: the application says
// its name, its id and the folder name of its data before anything reads them.
struct ProductInfo {
    std::string productName;  // shown to people ("My Game")
    std::string identifier;   // reverse-domain id ("com.example.mygame")
    std::string dataFolder;   // folder name under the platform's data home
};

class Application {
public:
    static const std::string& version();
    static void SetProduct(const ProductInfo& product);
    static const std::string& productName();
    static const std::string& identifier();
    // Folder for the player's files (created on first use; a failure is logged once).
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    static const std::string& platform();  // "Linux", "Android", "IPhonePlayer", ...
    static void SetPlatform(const std::string& name);
    static bool isEditor();
    static void SetIsEditor(bool editor);
    static bool isMobilePlatform();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Ask the frame loop to stop after this frame; OnApplicationQuit is delivered first.
    static void Quit();
    static bool isQuitRequested();
    static bool isPaused();
    static void OpenURL(const std::string& url);
    static const std::string& lastOpenedURL();

    // The exit status the run asks for: 0 unless a fault it played on through (saving
    // disabled, for instance) set one; the first code set stays.
    static void SetExitCode(int code);
    static int exitCode();

    // The default data folder: $XDG_DATA_HOME/<dataFolder> or
    // ~/.local/share/<dataFolder> (the product's data folder; "engine-app" when the
    // application set none).
    static std::string DefaultDataPath();

    struct Internal;
};

struct Application::Internal {
    static void SetPaused(bool paused);
    static void ClearQuitRequest();
    static void Reset();
};

}  // namespace Engine
