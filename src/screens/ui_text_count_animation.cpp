/*
 * Counts a number up or down on a text label. SetTargetValue starts a tween whose steps go through
 * SetText(int), which formats the number and remembers it as the current value. Finished strings
 * are kept in one cache shared by all counters, so a number shown before in the same format is not
 * built again.
 */
#include "screens/ui_text_count_animation.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/ui/text.h"

namespace Tavo {
namespace {
using Key = std::tuple<int, int, std::string, std::string>;
std::map<Key, std::string>& Cache() {
    static std::map<Key, std::string> cache;
    return cache;
}
}  // namespace

int UITextCountAnimation::CachedTextCount() {
    return static_cast<int>(Cache().size());
}

void UITextCountAnimation::SetTargetValue(int newTarget, bool force, float duration) {
    m_TargetValue = newTarget;
    // The old tween must stop first, or two would write to the label in turn. The new count starts
    // from the last number shown, so a retarget halfway from 0 to 100 goes on from about 50.
    m_Tween.Kill();
    // A forced value appears at once and does not raise OnTweenComplete.
    if (force) {
        SetText(newTarget);
        return;
    }
    float from = static_cast<float>(m_CurrentValue);
    int id = GetInstanceID();
    m_Tween = Engine::DOVirtual::Float(from, static_cast<float>(newTarget), duration,
                                       [this, id](float v) {
                                           // The id is captured by value, so this check can run
                                           // without touching `this` after the object is gone.
                                           if (Engine::Object::IsAlive(id))
                                               SetText(static_cast<int>(std::nearbyint(v)));
                                       })
                  .OnComplete([this, id] {
                      if (Engine::Object::IsAlive(id)) OnTweenComplete.Invoke();
                  });
}

void UITextCountAnimation::SetText(int number) {
    m_CurrentValue = number;
    // Prefix and suffix belong to the key, so counters with different decorations never share an
    // entry.
    Key key{number, static_cast<int>(textFormat), prefix, suffix};
    auto it = Cache().find(key);
    if (it == Cache().end()) {
        // Balances only grow, so every count would add texts for good: a session
        // left running for hours kept each coin total it ever passed through.
        if (Cache().size() >= kMaxCachedTexts) Cache().clear();
        std::string s = std::to_string(number);
        if (textFormat == TextFormat::Prefix || textFormat == TextFormat::PrefixAndSuffix)
            s = prefix + s;
        if (textFormat == TextFormat::Suffix || textFormat == TextFormat::PrefixAndSuffix)
            s += suffix;
        // The cache may just have been cleared, so the iterator is taken anew from the insertion.
        it = Cache().emplace(key, std::move(s)).first;
    }
    if (text) text->SetText(it->second);
}

// Leaves m_CurrentValue alone: the next count still starts from the last number, not from this
// text.
void UITextCountAnimation::SetText(const std::string& value) {
    if (text) text->SetText(value);
}

Engine::Transform* UITextCountAnimation::GetTextTransform() const {
    return text ? text->transform() : nullptr;
}

void UITextCountAnimation::OnDestroy() {
    m_Tween.Kill();
}

}  // namespace Tavo
