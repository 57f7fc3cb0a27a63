/*
 * Plays named animations as timers on numbered tracks. Durations must be registered first, because
 * SetAnimation and AddAnimation refuse unknown names. Both build an entry with MakeEntry, then
 * start it through Begin, which also records it in the history, or queue it. Advance moves each
 * playing entry on, promotes queued ones and reports completed passes to the listeners.
 */
#include "engine/skeleton_animation.h"

#include "engine/log.h"
#include "engine/time.h"

namespace Engine {

void SkeletonAnimation::SetAnimationDuration(const std::string& name, float seconds) {
    m_Durations[name] = seconds < 0.0f ? 0.0f : seconds;
}

bool SkeletonAnimation::HasAnimation(const std::string& name) const {
    return m_Durations.count(name) != 0;
}

float SkeletonAnimation::AnimationDuration(const std::string& name) const {
    auto it = m_Durations.find(name);
    return it == m_Durations.end() ? 0.0f : it->second;
}

bool SkeletonAnimation::MakeEntry(int track, const std::string& name, bool loop, float delay,
                                  TrackEntry& out) {
    // Checked apart from the duration, since AnimationDuration answers 0 both for an unknown name
    // and for a zero-length animation.
    if (!HasAnimation(name)) {
        Debug::LogError("Animation not found: " + name);
        return false;
    }
    out = TrackEntry{};
    out.trackIndex = track;
    out.animation = name;
    out.loop = loop;
    out.delay = delay;
    out.duration = AnimationDuration(name);
    return true;
}

void SkeletonAnimation::Begin(Track& track, TrackEntry entry) {
    track.playing = true;
    track.current = std::move(entry);
    m_History.push_back(track.current.animation);
}

// The returned pointer addresses the track's current slot: a later entry on that track overwrites
// it, and ClearTracks ends its life.
TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    TrackEntry entry;
    if (!MakeEntry(track, name, loop, 0.0f, entry)) return nullptr;
    Track& t = m_Tracks[track];
    t.queue.clear();
    Begin(t, std::move(entry));
    return &t.current;
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop,
                                            float delay) {
    TrackEntry entry;
    if (!MakeEntry(track, name, loop, delay, entry)) return nullptr;
    Track& t = m_Tracks[track];
    // On an idle track the entry starts at once and its delay is not waited for.
    if (!t.playing) {
        Begin(t, std::move(entry));
        return &t.current;
    }
    t.queue.push_back(std::move(entry));
    // Valid until the entry starts, when it is moved out of the queue, or until the queue is
    // cleared.
    return &t.queue.back();
}

const TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
    auto it = m_Tracks.find(track);
    if (it == m_Tracks.end() || !it->second.playing) return nullptr;
    return &it->second.current;
}

void SkeletonAnimation::ClearTracks() {
    m_Tracks.clear();
}

// Rewinds the time only; a finished entry stays complete and queues are kept.
void SkeletonAnimation::SetToSetupPose() {
    for (auto& [index, track] : m_Tracks)
        track.current.trackTime = 0.0f;
}

void SkeletonAnimation::AddCompleteListener(CompleteListener listener) {
    m_Listeners.push_back(std::move(listener));
}

void SkeletonAnimation::Advance(float dt) {
    // Listeners run after the walk: one may clear the tracks (a banner that hides
    // itself when its animation ends resets its skeleton).
    std::vector<TrackEntry> completed;
    for (auto& [index, track] : m_Tracks) {
        if (!track.playing) continue;
        TrackEntry& e = track.current;
        if (!e.complete) {
            e.trackTime += dt;
            // A zero-length entry never takes this exit, so it completes on its first Advance,
            // even when looping.
            if (e.duration > 0.0f && e.trackTime < e.duration) continue;
            if (e.loop && e.duration > 0.0f) {
                // Keeps the overshoot: 0.75 s plus a 0.5 s step in a 1 s loop leaves 0.25 s. One
                // call completes at most one pass per track.
                e.trackTime -= e.duration;
            } else {
                e.trackTime = e.duration;
                e.complete = true;
            }
            // Copied before the line below sets the flag, so listeners see complete as false for a
            // looping entry.
            completed.push_back(e);
            // A looping entry hands over to a queued one at the end of a pass.
            if (e.loop && !track.queue.empty()) e.complete = true;
            continue;
        }
        // A finished entry holds its last pose until a queued one takes over.
        if (track.queue.empty()) continue;
        TrackEntry& next = track.queue.front();
        // The delay starts counting on the call after the current entry completed, so even a zero
        // delay starts one call later.
        next.delay -= dt;
        if (next.delay > 0.0f) continue;
        // Moved out first, because next refers to the element that pop_front destroys.
        TrackEntry started = std::move(next);
        track.queue.pop_front();
        Begin(track, std::move(started));
    }
    if (completed.empty()) return;
    // A copy, so a listener may add another one without invalidating this loop; the new one is
    // first called for a later completion.
    std::vector<CompleteListener> listeners = m_Listeners;
    for (const TrackEntry& entry : completed)
        for (auto& l : listeners)
            l(entry);
}

void SkeletonAnimation::Update() {
    Advance(Time::deltaTime());
}

}  // namespace Engine
