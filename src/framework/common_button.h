#pragma once
// CommonButton: a button companion that turns its button's click into a controller
// bus event, for buttons whose whole job is to announce something ("Next", "Home").

#include <string>
#include <string_view>

#include "engine/component.h"

namespace Tavo {

class CommonButton : public Engine::Behaviour {
public:
    // Replaces every click handler of the button on this object with one that raises
    // `eventName` on the controller bus with an empty parameter. Logs and does nothing
    // when the object has no button.
    void SetEvent(std::string_view eventName);
};

}  // namespace Tavo
