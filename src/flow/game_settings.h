#pragma once
// GameSettings: the player's sound and vibration switches, kept in the plain
// preference store (saved at once when changed) and on by default. Changing the
// sound switch mutes or unmutes the sound layer.

#include <string_view>

namespace Tavo::GameSettings {

inline constexpr std::string_view SOUND_KEY = "SETTING_SOUND";
inline constexpr std::string_view VIBRATE_KEY = "SETTING_VIBRATE";

bool IsSoundOn();
void SetSoundOn(bool on);
bool IsVibrateOn();
void SetVibrateOn(bool on);
// Puts the sound layer in step with the stored switch (at start).
void ApplySound();

}  // namespace Tavo::GameSettings
