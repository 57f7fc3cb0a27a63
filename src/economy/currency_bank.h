#pragma once
// CurrencyBank: the on-screen counter of one balance. Every bank refreshes on
// "Gameplay.UPDATE_CURRENCY" and on the class-wide OnUpdateNumber (fired when a collect
// animation ends), and whenever its screen shows it again, so no counter on screen
// lags behind the balance. CurrencyTaker: how a panel that hands out currency starts
// the collect animation on the right counter.

#include <any>
#include <functional>

#include "engine/component.h"
#include "engine/math.h"
#include "level_data/common_types.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class Text;
class Image;
}  // namespace UI
}  // namespace Engine

namespace Tavo {

class CurrencyBank : public Engine::Behaviour {
public:
    Engine::UI::Button* button = nullptr;  // what a tap does is the owning screen's choice
    Engine::UI::Text* txtNumber = nullptr;
    Features::Common::CurrencyType currencyType = Features::Common::CurrencyType::Coin;
    Engine::GameObject* imgIcon = nullptr;  // where flying coins land

    // Contract: first activation; joins "Gameplay.UPDATE_CURRENCY" and OnUpdateNumber.
    void Awake() override;
    // Contract: shown again; the balance may have changed while hidden.
    void OnEnable() override;
    // Contract: first frame; shows the balance.
    void Start() override;
    // Contract: leaves both lists.
    void OnDestroy() override;

    // The balance as a plain decimal integer, for Coin and Gem; nothing otherwise.
    void UpdateNumber();
    void OnUpdateCurrency(const std::any& payload);
    // Starts the collect animation of `number` coins (at most 20 fly) from
    // `startPosition` (a canvas point: the UI's world) into this bank's icon; each
    // arriving coin adds its share to the shown number and the last shows the true
    // balance. Returns its expected length in seconds. `callback` runs at its end,
    // after every bank refreshed, unless the bank is gone by then.
    float CreateCollectAnimation(Engine::Vector3 startPosition, int number,
                                 std::function<void()> callback);
    // One flying coin (or gem) from the pool, under this bank at scale 1; null for
    // another currency or without a template.
    Engine::GameObject* SpawnACurrencyInstance();

    // Every live bank refreshes.
    static void OnUpdateNumber();

private:
    // A flying coin reached the icon: the shown number goes up by `delta`; the last
    // one shows the true balance.
    void OnCoinArrived(int delta, bool last);
};

class CurrencyTaker : public Engine::Behaviour {
public:
    CurrencyBank* coinBank = nullptr;
    CurrencyBank* gemBank = nullptr;
    bool isAutoChangeParentTransform = false;  // lift the bank above the panel meanwhile

    // Runs the bank's collect animation for that currency and returns its length; 0 and
    // nothing else (no callback) when the taker has no bank for it.
    float ClaimCurrency(Features::Common::CurrencyType type, int number,
                        Engine::Vector3 startPosition, std::function<void()> callBack);
};

// Gives every CurrencyTaker under `root` (inactive ones included) `bank` as coin bank.
void AssignCoinBankToTakers(Engine::Transform* root, CurrencyBank* bank);

}  // namespace Tavo
