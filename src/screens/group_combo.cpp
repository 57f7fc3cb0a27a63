/*
 * Shows one randomly picked banner for a combo, sized by its count. ShowAnimation plays a skeleton
 * banner and ShowVfx an image banner; each first calls DisableAll, so a new banner replaces the
 * one on screen. Their tweens share the id from VfxId, which lets DisableAll stop either kind.
 * Skeleton banners are hidden by the listeners added in Start, image banners by the last step of
 * their own sequence.
 */
#include "screens/group_combo.h"

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/skeleton_animation.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Tavo {
namespace {
template <class T>
T* Pick(const std::vector<T*>& list) {
    // An empty list gives null, and the callers then show nothing.
    if (list.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: three entries give an index from 0 to 2.
    return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
}
template <class T>
const std::vector<T*>& ListFor(int count, const std::vector<T*>& d, const std::vector<T*>& t,
                               const std::vector<T*>& q) {
    // A count of 3 takes the double list, 4 the triple list, and 5 or more the quad list, as the
    // callers have already dropped counts up to 2.
    return count == 3 ? d : count == 4 ? t : q;
}
}  // namespace

std::string GroupCombo::VfxId() const {
    return "vfx_" + std::to_string(gameObject()->GetInstanceID());
}

void GroupCombo::Start() {
    for (auto* list : {&doubleSkeletons, &tripleSkeletons, &quadSkeletons})
        for (Engine::SkeletonAnimation* s : *list) {
            int id = s->gameObject()->GetInstanceID();
            Engine::GameObject* o = s->gameObject();
            // The id is captured by value, so the listener can test whether the object is alive
            // before using its pointer.
            s->AddCompleteListener([o, id](const Engine::TrackEntry&) {
                if (Engine::Object::IsAlive(id)) o->SetActive(false);
            });
        }
}

void GroupCombo::DisableAll() {
    // Stopped before the banners are hidden, so that an old sequence doesn't go on moving a banner
    // that is shown again.
    Engine::DOTween::Kill(VfxId());
    for (auto* list : {&doubleImages, &tripleImages, &quadImages})
        for (auto* i : *list)
            i->gameObject()->SetActive(false);
    for (auto* list : {&doubleSkeletons, &tripleSkeletons, &quadSkeletons})
        for (auto* s : *list)
            s->gameObject()->SetActive(false);
}

void GroupCombo::ShowAnimation(int count) {
    // An empty isUsingCombo counts as switched on.
    if (count <= 2 || (isUsingCombo && !isUsingCombo())) return;
    DisableAll();
    Engine::SkeletonAnimation* s =
        Pick(ListFor(count, doubleSkeletons, tripleSkeletons, quadSkeletons));
    if (!s) return;
    s->gameObject()->SetActive(true);
    s->SetToSetupPose();
    // Played without looping, so the banner goes away after one pass, when the complete listener
    // from Start hides it.
    s->SetAnimation(0, "animation", false);
    // The stand-in draws no bones: the banner pops in with a scale.
    Engine::Transform* t = s->transform();
    // Starts small on each showing, since the last one left the scale at 1 or partway. It grows to
    // 1.1 in 0.18 s and settles at 1 in 0.12 s, 0.3 s in total.
    t->SetLocalScale({0.3f, 0.3f, 1});
    Engine::DOTween::Sequence()
        .SetId(VfxId())
        .SetTarget(s->gameObject())
        .Append(Engine::DOScale(t, 1.1f, 0.18f).SetEase(Engine::Ease::OutBack))
        .Append(Engine::DOScale(t, 1.0f, 0.12f).SetEase(Engine::Ease::OutSine));
}

void GroupCombo::ShowVfx(int count) {
    if (count <= 2) return;
    DisableAll();
    Engine::UI::Image* img = Pick(ListFor(count, doubleImages, tripleImages, quadImages));
    if (!img) return;
    auto* rt = img->gameObject()->GetComponent<Engine::UI::RectTransform>();
    Engine::Transform* t = img->transform();
    // Enters as a flat strip, a tenth of its height, from 600 units left of its resting place.
    t->SetLocalScale({imageComboSize, 0.1f, 1});
    if (rt) rt->anchoredPosition = {-startPosX, 75};
    img->color = Engine::Color::white();
    img->gameObject()->SetActive(true);
    auto x = [rt](float to) {
        return Engine::DOTween::To<float>([rt] { return rt ? rt->anchoredPosition.x : 0.0f; },
                                          [rt](float v) {
                                              if (rt) rt->anchoredPosition.x = v;
                                          },
                                          to, timeEffect);
    };
    // Changes the height alone and keeps the current x and z scale.
    auto h = [t](float to) {
        return Engine::DOTween::To<float>([t] { return t->localScale().y; },
                                          [t](float v) {
                                              Engine::Vector3 s = t->localScale();
                                              t->SetLocalScale({s.x, v, s.z});
                                          },
                                          to, timeEffect);
    };
    Engine::GameObject* o = img->gameObject();
    // The steps run one after another: slide in 0.2 s, open 0.2 s, hold 0.4 s, flatten 0.2 s,
    // slide out 0.2 s, so the banner is hidden after 1.2 s.
    Engine::DOTween::Sequence()
        .SetId(VfxId())
        .SetTarget(o)
        .Append(x(0).SetEase(Engine::Ease::OutBack))
        .Append(h(imageComboSize).SetEase(Engine::Ease::OutSine))
        .AppendInterval(0.4f)
        .Append(h(0.1f).SetEase(Engine::Ease::OutSine))
        .Append(x(startPosX).SetEase(Engine::Ease::InBack))
        .AppendCallback([o] { o->SetActive(false); });
}

}  // namespace Tavo
