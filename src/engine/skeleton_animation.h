#pragma once
// Stand-in for a skeletal animation runtime. It draws no bones: it knows the names
// and lengths of a skeleton's animations, plays them on numbered tracks (one entry
// playing per track, followers queued behind it), loops or stops, and tells
// listeners when an entry completes. Game code only needs those facts to sequence
// its effects, and tests read them back.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"

namespace Engine {

struct TrackEntry {
    int trackIndex = 0;
    std::string animation;
    bool loop = false;
    float delay = 0.0f;      // seconds to wait before a queued entry starts
    float duration = 0.0f;   // length of one pass of the animation
    float trackTime = 0.0f;  // seconds played so far
    bool complete = false;   // a non-looping entry that reached its end
};

class SkeletonAnimation : public Behaviour {
public:
    using CompleteListener = std::function<void(const TrackEntry&)>;

    // The skeleton's data: which animations exist and how long each lasts.
    void SetAnimationDuration(const std::string& name, float seconds);
    bool HasAnimation(const std::string& name) const;
    float AnimationDuration(const std::string& name) const;

    // Replaces whatever plays on the track (queued entries are dropped). An unknown
    // name logs an error and plays nothing.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    // Queues behind the track's current entry (or starts it when the track is empty).
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    const TrackEntry* GetCurrent(int track) const;
    void ClearTracks();
    void SetToSetupPose();
    // Every animation started on this skeleton, in order (for tools and tests).
    const std::vector<std::string>& History() const { return m_History; }

    // Called once per completed pass of an entry (looping entries every pass).
    void AddCompleteListener(CompleteListener listener);

    // Advances every track by dt seconds; Update calls it with the frame time.
    void Advance(float dt);
    void Update() override;

private:
    struct Track {
        bool playing = false;
        TrackEntry current;
        std::deque<TrackEntry> queue;
    };
    bool MakeEntry(int track, const std::string& name, bool loop, float delay, TrackEntry& out);
    void Begin(Track& track, TrackEntry entry);

    std::map<std::string, float> m_Durations;
    std::map<int, Track> m_Tracks;
    std::vector<CompleteListener> m_Listeners;
    std::vector<std::string> m_History;
};

}  // namespace Engine
