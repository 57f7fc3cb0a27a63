#pragma once
// Lifecycle calls that the live EventController forwards, in scene-tree order, to
// the participants it collected when it initialised.

#include "framework/event_listener.h"

namespace Tavo {

class IEventAwake : public virtual IEventBehaviour {
public:
    // Once, when the live controller initialises; every controller and group is
    // registered by then.
    virtual void BehaviourAwake() = 0;
};

class IEventStart : public virtual IEventBehaviour {
public:
    // Once, on the live controller's first frame, after every participant's awake.
    virtual void BehaviourStart() = 0;
};

class IEventUpdate : public virtual IEventBehaviour {
public:
    // Every frame, with the frame's scaled time step.
    virtual void BehaviourUpdate(float deltaTime) = 0;
};

class IEventFixedUpdate : public virtual IEventBehaviour {
public:
    // Every fixed step, with the fixed time step.
    virtual void BehaviourFixedUpdate(float deltaTime) = 0;
};

class IEventLateUpdate : public virtual IEventBehaviour {
public:
    // Every frame after all updates, with the frame's scaled time step.
    virtual void BehaviourLateUpdate(float deltaTime) = 0;
};

class IEventPauseApp : public virtual IEventBehaviour {
public:
    // When the application pauses (true) or resumes (false).
    virtual void BehaviourPauseApp(bool isPause) = 0;
};

class IEventQuitApp : public virtual IEventBehaviour {
public:
    // Once, when the application quits.
    virtual void BehaviourQuitApp() = 0;
};

}  // namespace Tavo
