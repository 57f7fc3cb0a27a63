#pragma once
// UITextCountAnimation: a number label that counts to its value (rounded to the
// nearest integer, halves to even, on every step), with an optional prefix and
// suffix. Formatted texts are cached process-wide per number, format and affixes,
// up to kMaxCachedTexts.

#include <cstddef>
#include <string>

#include "engine/tween.h"
#include "framework/base_game_behaviour.h"
#include "screens/ui_notification.h"

namespace Engine::UI {
class Text;
}

namespace Tavo {

enum class TextFormat { Default = 0, Prefix = 1, Suffix = 2, PrefixAndSuffix = 3 };

class UITextCountAnimation : public BaseGameBehaviour {
public:
    UINotification<> OnTweenComplete;
    TextFormat textFormat = TextFormat::Default;
    Engine::UI::Text* text = nullptr;
    std::string prefix;
    std::string suffix;

    // Counts from the current value to `newTarget` in `duration` seconds; `force`
    // shows it at once (no completion notice).
    void SetTargetValue(int newTarget, bool force, float duration);
    void SetText(int number);
    void SetText(const std::string& value);
    Engine::Transform* GetTextTransform() const;
    int currentValue() const { return m_CurrentValue; }
    int targetValue() const { return m_TargetValue; }

    // Contract: stops a running count.
    void OnDestroy() override;

    // Formatted texts kept at most (the cache starts afresh beyond it): a count of a
    // few seconds shows a few hundred numbers.
    static constexpr std::size_t kMaxCachedTexts = 512;
    static int CachedTextCount();

private:
    Engine::Tween m_Tween;
    int m_CurrentValue = 0;
    int m_TargetValue = 0;
};

}  // namespace Tavo
