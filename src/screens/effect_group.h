#pragma once
// The flying-coin effects of the result screens, on the canvas.
//   EffectGroup       icons of an EffectType burst around a start point and fly one
//                     after another to an end point; the amount is credited (and
//                     saved) before any icon moves, the counters refresh at the end
//   EffectCoinGroup   the coin-only variant: it credits when the coins arrive and
//                     saves when the whole flight has ended
// Positions are canvas points (the UI camera's world); the spread radius is in the
// board's world units, turned into canvas units through the board camera.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object_pool.h"
#include "framework/base_game_behaviour.h"
#include "framework/registration.h"

namespace Tavo {

enum class EffectType { Gold = 0 };

// The canvas point at the centre of a UI element (where effects start and land).
Engine::Vector3 UIWorldPosition(const Engine::GameObject* element);
// Canvas units per world unit of the board camera (a fixed scale without one).
float CanvasUnitsPerWorldUnit();
// A number in [min, max) from the effects' own generator: screen effects never
// shift the game's shared random sequence (a run replays the same with or without
// the screens drawing or playing their effects).
float EffectRandomRange(float min, float max);

class EffectGroup : public BaseGameBehaviour, public IGroup {
public:
    Engine::Transform* parent = nullptr;        // where icons are made (this object if unset)
    std::vector<Engine::Prefab> effectPrefabs;  // one template per EffectType, by index
    float spawnRadius = 0.8f;                   // world units around the start point
    float timeFly = 0.5f;                       // seconds of one icon's flight
    std::map<EffectType, std::vector<Engine::GameObject*>> m_ListEffect;
    std::map<EffectType, std::string> m_TweenIDs;

    // Contract: before any awake; registers the group in Pool.
    void LocateGroup() override;
    // Contract: builds the animation ids ("Effect{type}{instance id}").
    void Start() override;
    // Contract: stops every running effect.
    void OnDestroy() override;

    // Gold: credits `amount` coins (counters not refreshed), flies 10 icons, then
    // raises "Gameplay.UPDATE_CURRENCY" and calls onFinish.
    void ShowEffect(EffectType type, int amount, Engine::Vector3 posFrom, Engine::Vector3 posTo,
                    std::function<void()> onFinish);
    // The same flight without any credit.
    void ShowEffectOnly(EffectType type, Engine::Vector3 posFrom, Engine::Vector3 posTo,
                        std::function<void()> onFinish);
    // The full form: `addResource` (may be empty) gets the amount at once, "SAVE_DATA"
    // is raised, then `resourcesDisplay` icons fly; `onFinish` runs when the first
    // ones have landed (timeFly + 0.02 s into the flight to the end point).
    void ShowEffect(EffectType type, int amount, Engine::Vector3 posFrom, Engine::Vector3 posTo,
                    std::function<void(int)> addResource, std::function<void()> onFinish,
                    int resourcesDisplay);
    // The running effect's id for a type.
    const std::string& TweenId(EffectType type);

private:
    Engine::Transform* Parent();
};

class EffectCoinGroup : public BaseGameBehaviour, public IGroup {
public:
    Engine::Prefab coinPrefab;
    Engine::Transform* coinParent = nullptr;  // where new coins go ("the template's parent")
    float spawnRadius = 0.8f;
    float timeFly = 0.5f;
    std::vector<Engine::GameObject*> m_ListCoin;
    Engine::GameObject* coinMoveFromT = nullptr;  // default start and end points
    Engine::GameObject* coinMoveToT = nullptr;
    std::function<void(int)> actionAddGold;  // gets the amount when the coins arrive

    void LocateGroup() override;
    void OnDestroy() override;
    // `coinNumber` coins fly from `from` to `to` (the default points when null);
    // actionAddGold gets `addNumber` as they arrive, "SAVE_DATA" at the very end.
    void ShowEffect(int addNumber, int coinNumber, const Engine::GameObject* from = nullptr,
                    const Engine::GameObject* to = nullptr, std::function<void()> onFinish = {});
    // The test entry: ten coins, nothing added.
    void ShowTest() { ShowEffect(0, 10); }
    const std::string& TweenId();

private:
    std::string m_TweenID;
};

}  // namespace Tavo
