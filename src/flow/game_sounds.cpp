/*
 * Computes the game's clips as mono-style sample arrays from oscillators and noise. Each sound
 * starts as a silent Buffer of fixed length; Tone and Noise add their samples into it, so layers
 * mix by summing, and Done hands the result over as a clip. Jingle and Music place many tones on a
 * time grid, with pitches given as semitones from A4. Make builds the whole set in one go.
 */
#include "flow/game_sounds.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace Tavo {
namespace {

constexpr int kRate = 44100;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

enum class Wave { Sine, Triangle, Square };

// Phase counts whole turns, not radians; only its fraction matters, so callers may let it grow.
float Osc(Wave wave, float phase) {
    const float p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTau * p);
        case Wave::Triangle:
            // Runs from 1 at p = 0 through 0 at 0.25 to -1 at 0.5, then back up.
            return 4.0f * std::abs(p - 0.5f) - 1.0f;
        case Wave::Square:
            return p < 0.5f ? 0.6f : -0.6f;
    }
    return 0.0f;
}

struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}
    // A tone gliding from f0 to f1 Hz, starting at `at` s, with a short attack and
    // an exponential fall.
    void Tone(float at, float seconds, float f0, float f1, float gain, Wave wave = Wave::Sine,
              float attack = 0.005f) {
        const size_t start = static_cast<size_t>(at * kRate);
        const size_t n = static_cast<size_t>(seconds * kRate);
        float phase = 0.0f;
        // The second test cuts a tone at the end of the buffer rather than growing it. Music
        // relies on this: its last note starts at 9.3 s and would last 0.75 s, but the buffer ends
        // at 9.6 s.
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float f = f0 + (f1 - f0) * (t / seconds);
            // The phase is summed step by step because the frequency changes. Taking f * t instead
            // would glide twice as far: a fall from 520 to 260 Hz would end at 0 Hz.
            phase += f / kRate;
            // A straight rise over the attack avoids a click at the start; the fall reaches
            // exp(-4.5), about 0.011, at the end, so the stop is nearly silent.
            const float env = std::min(1.0f, t / attack) * std::exp(-4.5f * t / seconds);
            s[start + i] += gain * env * Osc(wave, phase);
        }
    }
    // Noise through a one-pole low-pass (0..1: darker to brighter).
    void Noise(float at, float seconds, float gain, float brightness, unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        const size_t start = static_cast<size_t>(at * kRate);
        const size_t n = static_cast<size_t>(seconds * kRate);
        float y = 0.0f;
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            // Moves y by the given share of the way to a new random value: at 1 it is the raw
            // noise, while near 0 it hardly follows and the fast changes are lost.
            y += brightness * (d(rng) - y);
            s[start + i] += gain * std::exp(-6.0f * t / seconds) * y;
        }
    }
    // The clip takes the samples over (the tune alone is 1.7 MB).
    GameSounds::Clip Done() {
        // Has to be the last call on a Buffer, since the samples are moved out of it.
        auto clip = std::make_shared<Engine::AudioClip>();
        clip->sampleRate = kRate;
        clip->samples = std::move(s);
        return clip;
    }
};

// Twelve semitones double the frequency: 0 is 440 Hz, -12 is 220 Hz and 3 is about 523 Hz.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

GameSounds::Clip Jingle(const std::vector<int>& notes, float step, float gain, Wave wave) {
    // The extra 0.6 s leaves room for the long last note. Four notes at a step of 0.13 s make 1.12
    // s, and the last runs from 0.39 to 0.99 s.
    Buffer b(step * static_cast<float>(notes.size()) + 0.6f);
    for (size_t i = 0; i < notes.size(); ++i) {
        const float f = Note(notes[i]);
        const bool last = i + 1 == notes.size();
        // Notes before the last one sound for 1.6 steps, so each overlaps the next and the tune
        // has no gaps.
        b.Tone(step * static_cast<float>(i), last ? 0.6f : step * 1.6f, f, f, gain, wave);
        b.Tone(step * static_cast<float>(i), last ? 0.6f : step * 1.6f, f * 2, f * 2, gain * 0.25f);
    }
    return b.Done();
}

// A calm loop: a C major - A minor - F - G arpeggio, 8 beats each chord.
GameSounds::Clip Music() {
    // One chord per row, in semitones from A4: -9, -5 and -2 are C4, E4 and G4.
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    constexpr float kBeat = 0.3f;
    Buffer b(kBeat * 32);
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 8; ++k) {
            const float at = kBeat * static_cast<float>(c * 8 + k);
            // k % 3 cycles through the chord's three notes, and the second four beats play an
            // octave higher. Beat 4 is therefore the middle note raised by 12.
            const float f = Note(chords[c][k % 3] + (k >= 4 ? 12 : 0));
            b.Tone(at, kBeat * 2.5f, f, f, 0.35f, Wave::Triangle, 0.02f);
            if (k == 0)
                b.Tone(at, kBeat * 8, Note(chords[c][0] - 12), Note(chords[c][0] - 12), 0.3f);
        }
    return b.Done();
}

}  // namespace

GameSounds GameSounds::Make() {
    GameSounds g;
    {
        Buffer b(0.06f);
        b.Tone(0, 0.06f, 1100, 900, 0.35f, Wave::Triangle, 0.002f);
        g.click = b.Done();
    }
    {
        Buffer b(0.18f);
        b.Tone(0, 0.18f, 520, 260, 0.35f);
        g.drop = b.Done();
    }
    {
        Buffer b(0.16f);
        b.Tone(0, 0.16f, 150, 90, 0.6f);
        b.Noise(0, 0.05f, 0.2f, 0.3f, 1);
        g.land = b.Done();
    }
    for (int i = 0; i < kMergeSteps; ++i) {
        Buffer b(0.28f);
        // Each step is two semitones up, from about 523 Hz for a single merge to about 831 Hz for
        // the fifth; the main tone glides around that pitch, from 0.8 to 1.25 times it.
        const float f = Note(3 + 2 * i);  // C5 upwards: bigger merges sound brighter
        b.Tone(0, 0.28f, f * 0.8f, f * 1.25f, 0.4f);
        b.Tone(0.04f, 0.2f, f * 1.5f, f * 1.9f, 0.15f);
        g.merge[static_cast<size_t>(i)] = b.Done();
    }
    {
        Buffer b(0.25f);
        b.Noise(0, 0.25f, 0.5f, 0.85f, 2);
        b.Tone(0, 0.12f, 2400, 1800, 0.12f);
        g.iceCrack = b.Done();
    }
    {
        Buffer b(0.3f);
        b.Noise(0, 0.3f, 0.6f, 0.25f, 3);
        b.Tone(0, 0.2f, 180, 120, 0.3f, Wave::Square);
        g.boxBreak = b.Done();
    }
    {
        Buffer b(0.3f);
        b.Tone(0, 0.12f, Note(10), Note(10), 0.3f);
        b.Tone(0.08f, 0.22f, Note(17), Note(17), 0.3f);
        g.candy = b.Done();
    }
    {
        Buffer b(0.22f);
        b.Tone(0, 0.08f, Note(14), Note(14), 0.25f, Wave::Square);
        b.Tone(0.07f, 0.15f, Note(19), Note(19), 0.25f, Wave::Square);
        g.coin = b.Done();
    }
    g.win = Jingle({3, 7, 10, 15}, 0.13f, 0.35f, Wave::Triangle);
    g.lose = Jingle({7, 3, 0, -5}, 0.2f, 0.3f, Wave::Sine);
    g.music = Music();
    return g;
}

}  // namespace Tavo
