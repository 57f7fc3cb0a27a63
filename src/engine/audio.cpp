/*
 * Passes the game's sound requests to one installed back end, which lives in a function-local
 * static together with the mute flag and the request count. Keeping the flag here lets it be set
 * before a back end exists, and SetBackend hands it on to each new one. A null clip is dropped
 * before it is counted.
 */
#include "engine/audio.h"

namespace Engine {
namespace {
struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    bool muted = false;
    int playCount = 0;
};
AudioState& State() {
    static AudioState state;
    return state;
}
}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    State().backend = std::move(backend);
    if (State().backend) State().backend->SetMuted(State().muted);
}

bool Audio::HasBackend() {
    return State().backend != nullptr;
}

void Audio::Play(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip) return;
    ++State().playCount;
    // A one-shot asked for while muted is counted but dropped, so unmuting does not play it late.
    if (State().backend && !State().muted) State().backend->Play(clip, volume, false);
}

void Audio::PlayLoop(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip) return;
    ++State().playCount;
    // Loops start even while muted: unmuting brings the music back in place.
    if (State().backend) State().backend->Play(clip, volume, true);
}

void Audio::StopLoops() {
    if (State().backend) State().backend->StopLoops();
}

void Audio::SetMuted(bool muted) {
    State().muted = muted;
    if (State().backend) State().backend->SetMuted(muted);
}

bool Audio::IsMuted() {
    return State().muted;
}

int Audio::PlayCount() {
    return State().playCount;
}

}  // namespace Engine
