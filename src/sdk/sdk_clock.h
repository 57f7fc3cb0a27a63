#pragma once
// SdkClock: when the outside SDKs' answers arrive. The stand-ins answer later, never
// inside the call that asked, as the real services do: an answer is scheduled for a
// number of seconds of real time (headless runs count the fixed frame time, so a run
// replays exactly) and delivered from the frame loop, after Update.

#include <functional>

namespace Sdk {

class SdkClock {
public:
    // Runs `answer` once `seconds` of real time have passed (at the earliest in the
    // next frame, even for 0).
    static void Later(double seconds, std::function<void()> answer);
    // Answers still waiting.
    static int PendingCount();
    // Delivers every answer that is due now (the frame system calls this).
    static void DeliverDue();
};

}  // namespace Sdk
