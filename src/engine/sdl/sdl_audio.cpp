// SDL2 audio: the device calls back on its own thread for the next block of
// samples; the voices it mixes are handed over under the device lock.
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace Engine::Sdl {
namespace {

constexpr int kRate = 44100;
// Voices mixed at once; a new one beyond this replaces the oldest one-shot.
constexpr size_t kMaxVoices = 24;

struct Voice {
    std::shared_ptr<const AudioClip> clip;
    size_t position = 0;
    float volume = 1.0f;
    bool loop = false;
};

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend() = default;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
    ~SdlAudioBackend() override {
        if (m_Device != 0) SDL_CloseAudioDevice(m_Device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void SetDevice(SDL_AudioDeviceID device) { m_Device = device; }

    void Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override {
        if (!clip || clip->samples.empty()) return;
        SDL_LockAudioDevice(m_Device);
        if (m_Voices.size() >= kMaxVoices) {
            auto oldest = std::find_if(m_Voices.begin(), m_Voices.end(),
                                       [](const Voice& v) { return !v.loop; });
            if (oldest != m_Voices.end()) m_Voices.erase(oldest);
        }
        if (m_Voices.size() < kMaxVoices)
            m_Voices.push_back({std::move(clip), 0, std::clamp(volume, 0.0f, 1.0f), loop});
        SDL_UnlockAudioDevice(m_Device);
    }

    void StopLoops() override {
        SDL_LockAudioDevice(m_Device);
        std::erase_if(m_Voices, [](const Voice& v) { return v.loop; });
        SDL_UnlockAudioDevice(m_Device);
    }

    void SetMuted(bool muted) override {
        SDL_LockAudioDevice(m_Device);
        m_Muted = muted;
        SDL_UnlockAudioDevice(m_Device);
    }

    // Device thread, under SDL's lock.
    void Mix(float* out, int count) {
        std::fill(out, out + count, 0.0f);
        for (Voice& v : m_Voices) {
            const std::vector<float>& s = v.clip->samples;
            for (int i = 0; i < count; ++i) {
                if (v.position >= s.size()) {
                    if (!v.loop) break;
                    v.position = 0;
                }
                if (!m_Muted) out[i] += s[v.position] * v.volume;
                ++v.position;
            }
        }
        std::erase_if(m_Voices, [](const Voice& v) {
            return !v.loop && v.position >= v.clip->samples.size();
        });
        for (int i = 0; i < count; ++i)  // a soft limit keeps many voices from clipping
            out[i] = out[i] / (1.0f + std::abs(out[i]) * 0.3f);
    }

    static void Callback(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<float*>(stream),
                                                 bytes / static_cast<int>(sizeof(float)));
    }

private:
    SDL_AudioDeviceID m_Device = 0;
    std::vector<Voice> m_Voices;
    bool m_Muted = false;
};

// Whether the machine could have a sound output at all. Without a sound card and
// without a sound server, opening a device only fills the log with the sound
// library's complaints before failing.
bool MayHaveSound(std::string& why) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("/dev/snd", ec)) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (std::getenv("PULSE_SERVER") || std::getenv("SDL_AUDIODRIVER")) return true;
    if (runtime && (fs::exists(fs::path(runtime) / "pulse" / "native", ec) ||
                    fs::exists(fs::path(runtime) / "pipewire-0", ec)))
        return true;
    why = "no sound card (/dev/snd) and no sound server";
    return false;
#else
    (void)why;
    return true;
#endif
}

}  // namespace

std::unique_ptr<AudioBackend> CreateAudioBackend(std::string& error) {
    if (!MayHaveSound(error)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The backend is made first so the device can call into it from its first block.
    auto backend = std::make_unique<SdlAudioBackend>();
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        return nullptr;  // the backend's end quits the audio subsystem again
    }
    backend->SetDevice(device);
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

}  // namespace Engine::Sdl
