#pragma once
// TestAdOverlay: what the ad mediation stand-in puts on screen. A full-screen test
// ad (marked "TEST AD", with its format, a countdown and a close button) and the
// bottom banner strip, each drawn by its own camera on top of the game. While a
// full-screen ad shows it takes every press; only the close button does anything.

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/renderer.h"

namespace Sdk {

// The layer the test ads draw on, seen only by their own cameras (the game's cameras
// leave it out of their culling masks).
inline constexpr int kTestAdOverlayLayer = 31;

class TestAdOverlay : public Engine::Behaviour {
public:
    std::string unit;
    std::string format;  // "INTER" or "REWARDED"
    double duration = 5.0;
    bool rewarded = false;
    // Called once each: when a rewarded ad has been watched to the end, and when the
    // overlay closes (watched to the end or not).
    std::function<void()> onReward;
    std::function<void(bool watchedToEnd)> onClosed;

    static TestAdOverlay* Open();
    static TestAdOverlay* Current();
    double Elapsed() const { return m_Elapsed; }
    bool CanClose() const { return rewarded || m_Elapsed >= duration; }
    // The close button: ignored while an interstitial still counts down.
    void PressClose();
    std::string CountdownText() const;

    // Contract: every frame while open; counts real frame time and closes by itself in
    // headless runs once the ad has run its duration.
    void Update() override;
    // Contract: when destroyed; releases the press interceptor.
    void OnDestroy() override;

private:
    void Close();
    double m_Elapsed = 0.0;
    bool m_Granted = false;
    bool m_Closed = false;
    int m_Interceptor = 0;
};

// The drawing of the overlay and of the banner strip.
class TestAdRenderer : public Engine::Renderer {
public:
    enum class Kind { FullScreen, Banner };
    Kind kind = Kind::FullScreen;
    TestAdOverlay* overlay = nullptr;
    std::string bannerText;
    float bannerHeightPixels = 0.0f;
    // Contract: once per frame and camera; draws in the overlay camera's world units.
    void Render(Engine::RenderContext& context) override;
};

// Shows or hides the banner strip (height in view pixels).
void ShowTestBanner(bool show, float heightPixels, const std::string& text);

}  // namespace Sdk
