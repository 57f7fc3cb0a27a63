#pragma once
// Audio: short sound clips played over a back end that mixes them. Without a back
// end (headless runs, tests, machines without a sound device) every call is
// accepted and nothing is heard. Mute silences everything at once.
//   AudioClip      mono samples in -1..1 at a sample rate
//   AudioBackend   what a platform provides (one file per platform, engine/sdl)
//   Audio          the game's calls: Play, PlayLoop, StopLoop, SetMuted

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

struct AudioClip {
    int sampleRate = 44100;
    std::vector<float> samples;
    float Seconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Contract: starts `clip` at `volume` (0..1) now; the clip outlives the voice.
    virtual void Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    // Contract: stops every looping voice.
    virtual void StopLoops() = 0;
    // Contract: every voice is silent while muted (they keep their place).
    virtual void SetMuted(bool muted) = 0;
};

class Audio {
public:
    // Installs (or with null removes) the back end; the mute state carries over.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static bool HasBackend();
    static void Play(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f);
    static void PlayLoop(const std::shared_ptr<const AudioClip>& clip, float volume);
    static void StopLoops();
    static void SetMuted(bool muted);
    static bool IsMuted();
    // Clips asked for since start (heard or not): lets tests see what would sound.
    static int PlayCount();
};

}  // namespace Engine
