#pragma once
// Frame time, as the frame loop sets it at the start of each frame.

namespace Engine {

class Time {
public:
    static float deltaTime();          // scaled frame time (0 while the time scale is 0)
    static float unscaledDeltaTime();  // frame time ignoring the time scale
    static float time();               // scaled seconds since start, at frame start
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    // Real seconds since start. Headless runs count the fixed frame times instead, so
    // a run replays exactly.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float maximumDeltaTime();
    static int frameCount();
    // True while FixedUpdate is being delivered; deltaTime then answers the fixed step.
    static bool inFixedTimeStep();

    // Frame loop only.
    struct Internal;
};

struct Time::Internal {
    static void BeginFrame(double unscaledDt, double realNow);
    static void SetInFixedStep(bool inFixed);
    static void Reset();
};

}  // namespace Engine
