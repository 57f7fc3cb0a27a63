#pragma once
// Registration interfaces, called by the live EventController before any awake.

namespace Tavo {

class IController {
public:
    virtual ~IController() = default;
    // Registers this controller in Controllers under its own type.
    virtual void LocateController() = 0;
};

class IGroup {
public:
    virtual ~IGroup() = default;
    // Registers this group in Pool under its own type and does any set-up that must
    // precede everybody's awake.
    virtual void LocateGroup() = 0;
};

}  // namespace Tavo
