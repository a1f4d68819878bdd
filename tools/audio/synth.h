#pragma once
// Building blocks of the sound generator: a seeded random source, oscillators, envelopes and a few
// filters, all over float samples in -1..1. Everything is computed in a fixed order from fixed
// seeds, so the same build writes the same bytes on every run.

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace audio {

constexpr float kPi = 3.14159265358979f;

// splitmix64: small, fast and the same everywhere (the standard distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    float Unit();  // 0 <= x < 1
    float Signed() { return Unit() * 2.0f - 1.0f; }
    int Below(int n) { return int(Next() % uint64_t(n)); }

private:
    uint64_t state_;
};

// A stable 64-bit hash of a name (FNV-1a), used to seed per-name variation.
uint64_t HashName(std::string_view name);

enum class Wave { kSine, kTriangle, kSaw, kSquare, kPulse25 };

// One sample of a waveform at phase 0..1 (band-limiting is left to the filters and low pitches);
// every wave averages zero over a cycle and spans 2 from its lowest to its highest sample.
float WaveAt(Wave wave, float phase);

inline float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// Attack-decay-sustain-release envelope over a note of the given length (seconds).
struct Adsr {
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.05f;
    float At(float t, float length) const;

private:
    float Held(float t) const;  // the level while the note is held
};

// One-pole low-pass; cutoff in Hz may change per sample.
class LowPass {
public:
    float Run(float in, float cutoff, float rate) { return RunWith(in, Coefficient(cutoff, rate)); }
    // For a cutoff that changes slowly: the coefficient computed once for many samples.
    static float Coefficient(float cutoff, float rate);
    float RunWith(float in, float coefficient) {
        y_ += coefficient * (in - y_);
        return y_;
    }

private:
    float y_ = 0.0f;
};

// State-variable filter with low-, band- and high-pass outputs.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out Run(float in, float cutoff, float q, float rate);

private:
    float low_ = 0.0f, band_ = 0.0f;
};

// A mono buffer of float samples that notes are added into.
struct Buffer {
    int rate = 22050;
    std::vector<float> samples;

    Buffer(int sampleRate, float seconds) : rate(sampleRate), samples(size_t(seconds * float(sampleRate))) {}
    void Add(size_t at, float value) {
        if (at < samples.size()) samples[at] += value;
    }
};

// Scales the buffer so that its loudest sample is at peak (nothing for silence).
void Normalise(std::vector<float>& samples, float peak);
// Subtracts the samples' mean, so that they centre on silence.
void RemoveOffset(std::vector<float>& samples);
// Gentle saturation so that summed parts never clip hard.
void SoftClip(std::vector<float>& samples, float drive);
// Fades the first and last samples in and out over the given counts.
void FadeEdges(std::vector<float>& samples, size_t in, size_t out);
// Rounds to 16-bit PCM.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);

}  // namespace audio
