#pragma once
// The frame loop. One frame, in order:
//   time -> Input systems -> pending Starts -> FixedUpdate steps -> Update ->
//   routines -> AfterUpdate systems (tweens) -> LateUpdate -> Render systems ->
//   end-of-frame routines -> EndOfFrame systems -> deferred destroys -> scene load
// Headless runs use a fixed frame time (also as "real" time) and never sleep; a
// windowed run measures wall-clock time and sleeps to the target frame rate.

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

namespace Engine {

class Object;
class Behaviour;

enum class FramePhase { Input, AfterUpdate, Render, EndOfFrame };

struct RuntimeSettings {
    bool headless = true;
    double frameTime = 1.0 / 60.0;  // headless frame length in seconds
};

class Runtime {
public:
    static void Configure(const RuntimeSettings& settings);
    static const RuntimeSettings& settings();

    // Runs one frame.
    static void Step();
    static void RunFrames(int frames);
    // Runs until Application::Quit (or maxFrames, when >= 0); returns frames run.
    static int Run(int maxFrames = -1);
    // Advances frames until `done` answers true or maxFrames pass; true if done.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames);

    // Frame systems of engine modules (tweens, input, rendering), run in the order
    // they were added. Returns an id. Systems stay registered across Reset;
    // a module that registers lazily drops its system in its reset hook.
    static int AddSystem(FramePhase phase, std::function<void()> system);
    static void RemoveSystem(int id);
    // Called by Reset (after the scenes are gone) so that modules clear
    // their own state. Hooks stay registered.
    static void AddResetHook(std::function<void()> hook);

    // Pause and resume as the platform reports them: OnApplicationPause to every
    // active and enabled behaviour. While paused, frames pass no time (deltaTime and
    // unscaledDeltaTime are 0).
    static void SetApplicationPaused(bool paused);
    // OnApplicationQuit to every active behaviour, then every object is destroyed.
    static void Shutdown();
    // Back to an empty world: every object and scene destroyed, time, routines and
    // module state cleared (tools do it between runs, tests between cases).
    static void Reset();

    static int BehaviourCount();

    // Engine internals.
    static void QueueDestroy(Object* obj, float delaySeconds);
    static void MakePersistent(Object* obj);
    static void RegisterBehaviour(Behaviour* b);
    static void UnregisterBehaviour(Behaviour* b);
    static void QueueStart(Behaviour* b);
    // After a behaviour's started or enable-delivered state changed.
    static void NoteRunState(Behaviour* b);
    // Calls a hook; an escaping exception is logged (naming the hook and object)
    // and does not stop the frame.
    template <class F>
    static void Invoke(Behaviour* b, const char* hook, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            LogHookException(b, hook, e.what());
        }
    }
    static void LogHookException(Behaviour* b, const char* hook, const char* what);

private:
    static void RunStartQueue();
    static void CompactBehaviours();
    static void DropFromHookList(int list, size_t index);
};

}  // namespace Engine
