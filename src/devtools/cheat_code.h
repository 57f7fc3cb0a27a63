#pragma once
// The hidden developer panel's gesture, states and daily access code (the drawing
// sits on top of this). A run of releases in the enabled screen corners opens it: the
// 8th tap asks for the code of the day (or opens at once on an allow-listed device),
// the 3rd tap reopens it once the code was entered in this run. The code and the
// allow-list are never logged.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_record.h"

namespace Tavo::Modules {

enum class ShowCheatCodeState : std::int32_t { Hide = 0, ShowPasswordInput = 1, ShowCheatCode = 2 };
enum class CheatCodeType : std::int32_t {
    Button = 0,
    ButtonWithInputText = 1,
    ButtonWithDropdown = 2
};
enum class CheatCodeExceptionType : std::int32_t { Exception = 0, OutOfRange = 1, Null = 2 };
// Bit flags of the corners that count for the gesture.
enum PositionActivate : std::int32_t { TopLeft = 1, TopRight = 2, BotLeft = 4, BotRight = 8 };

// The panel's settings (assets/config/cheat_code_config.json).
struct CheatCodeConfig {
    // Added to the day's hour count before it seeds the code; changing it changes
    // every day's code.
    std::int32_t otpOffset = 0;
    // Preference key of the log switch (1: every message, else warnings and errors).
    std::string logEnabledKey = "LOG_ENABLED";
    // The log filter while that preference was never set: every message (true) or
    // warnings and errors only (false).
    bool logEnabledWhenUnset = false;
    // The published allow-list sheet of test devices, as CSV (empty: none).
    std::string googleSheetIdfa;
    static void DescribeJson(Engine::Json::Shape<CheatCodeConfig>& s) {
        s.Field("otpOffset", &CheatCodeConfig::otpOffset)
            .Field("logEnabledKey", &CheatCodeConfig::logEnabledKey)
            .Field("logEnabledWhenUnset", &CheatCodeConfig::logEnabledWhenUnset)
            .Field("googleSheetIdfa", &CheatCodeConfig::googleSheetIdfa);
    }
};

// What the panel asks of the device and the services; every hook may be left empty.
struct CheatCodeDevice {
    bool isEditor = false;
    std::function<std::string()> advertisingId;  // empty while not known
    std::function<void()> requestAdvertisingId;
    std::function<std::vector<std::string>()> loadShippedAllowList;
    // Answers later (or never) whether the online allow-list holds the identifier.
    std::function<void(const std::string&, std::function<void(bool)>)> checkOnlineAllowList;
    // Off while the panel is open, so taps on it do not reach the game's screens.
    std::function<void(bool)> setGameInputEnabled;
};

class CheatCode {
public:
    CheatCode(CheatCodeConfig config, CheatCodeDevice device);

    std::int32_t positionActivate = TopRight | BotLeft;
    float topOffset = 0.0f;  // fraction of the screen height reserved at the top
    bool haveOpenedCheatCode = false;
    std::vector<std::function<void()>> onCheatCodeOpen, onCheatCodeClose, onCheatCodeStateChange;

    // A release of the primary pointer at (x, y), y measured from the bottom.
    void OnPointerReleased(float x, float y, float screenWidth, float screenHeight);
    void SetCheatCodeState(ShowCheatCodeState state);
    ShowCheatCodeState GetState() const { return m_ShowCheatCodeState; }
    int TestIndex() const { return m_TestIndex; }
    bool HaveInputPassword() const { return m_HaveInputPassword; }

    // The text of the code field; compared with today's code on every change.
    void SetPasswordInput(std::string text, std::chrono::system_clock::time_point now =
                                                std::chrono::system_clock::now());
    const std::string& PasswordInput() const { return m_PasswordInputEditString; }

    // The six-digit code of the UTC day holding `now`, for this offset.
    static std::string GetOTPPassword(std::int32_t offset,
                                      std::chrono::system_clock::time_point now);

private:
    bool InEnabledCorner(float x, float y, float w, float h) const;
    void Open();

    CheatCodeConfig m_Config;
    CheatCodeDevice m_Device;
    ShowCheatCodeState m_ShowCheatCodeState = ShowCheatCodeState::Hide;
    int m_TestIndex = 0;
    bool m_HaveInputPassword = false;
    std::string m_PasswordInputEditString;
    std::vector<std::string> m_IDFAList;
    bool m_IsCheckCheatIDFA = false;
    bool m_IsCheatIDFA = false;
    bool m_IsFinishedGetIDFA = false;
    bool m_IsGetIDFAListFirstTime = false;
};

}  // namespace Tavo::Modules
