/*
 * Keeps a list of waiting answers and runs them from a system in the AfterUpdate phase of the
 * frame loop. Later registers that system when none is present; a runtime reset empties the list
 * and removes it, so the next Later registers it again.
 */
#include "sdk/sdk_clock.h"

#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "engine/time.h"

namespace Sdk {
namespace {
struct Pending {
    double due;
    int frame;  // the frame that asked: never answered in it
    std::function<void()> answer;
};
struct State {
    std::vector<Pending> pending;
    int systemId = 0;
};
State& S() {
    static State s;
    return s;
}
void EnsureSystem() {
    if (S().systemId != 0) return;
    S().systemId =
        Engine::Runtime::AddSystem(Engine::FramePhase::AfterUpdate, [] { SdkClock::DeliverDue(); });
    // Reached again after each reset, but the static adds the hook only once per process.
    static const bool hooked = [] {
        Engine::Runtime::AddResetHook([] {
            S().pending.clear();
            if (S().systemId != 0) Engine::Runtime::RemoveSystem(S().systemId);
            S().systemId = 0;
        });
        return true;
    }();
    (void)hooked;
}
}  // namespace

void SdkClock::Later(double seconds, std::function<void()> answer) {
    if (!answer) return;
    EnsureSystem();
    S().pending.push_back({Engine::Time::realtimeSinceStartupAsDouble() + seconds,
                           Engine::Time::frameCount(), std::move(answer)});
}

int SdkClock::PendingCount() {
    return static_cast<int>(S().pending.size());
}

void SdkClock::DeliverDue() {
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    const int frame = Engine::Time::frameCount();
    // Answers may schedule further answers: take the due ones out first.
    std::vector<std::function<void()>> due;
    auto& list = S().pending;
    for (auto it = list.begin(); it != list.end();) {
        // An answer asked for with 0 seconds in frame 7 is delivered in frame 8 at the earliest.
        if (it->due <= now && it->frame != frame) {
            due.push_back(std::move(it->answer));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    // Answers run in the order they were asked for, not by due time.
    for (auto& answer : due)
        answer();
}

}  // namespace Sdk
