#pragma once
// GroupPopup: the popups other parts open by reference.

#include "engine/component.h"

namespace Tavo {

class BasePopup;

class GroupPopup : public Engine::Component {
public:
    BasePopup* popupBuyHelperInGame = nullptr;  // booster purchase (in game)
    BasePopup* popupSetting = nullptr;          // settings
};

}  // namespace Tavo
