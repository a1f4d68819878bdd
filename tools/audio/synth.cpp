/*
 * Produces random numbers, wave shapes, envelope levels and filter output one value at a time, and
 * finishes whole buffers in place before ToPcm16 rounds them. Rng, LowPass and Svf carry state
 * from call to call, so one filter object serves one signal, fed in sample order.
 */
#include "tools/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace audio {

uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::Unit() {
    // The top 24 bits fit a float exactly, so the result cannot round up to 1.
    return float(Next() >> 40) / float(1u << 24);
}

uint64_t HashName(std::string_view name) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (char c : name) {
        // Without the cast, bytes above 127 would sign-extend where char is signed and change the
        // hash.
        hash ^= uint8_t(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

float WaveAt(Wave wave, float phase) {
    phase -= std::floor(phase);
    switch (wave) {
        case Wave::kSine:
            return std::sin(2.0f * kPi * phase);
        case Wave::kTriangle:
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Wave::kSaw:
            return 2.0f * phase - 1.0f;
        case Wave::kSquare:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::kPulse25:
            // Centred on zero, as the other waves are: a quarter of the cycle high, the rest low.
            return phase < 0.25f ? 1.5f : -0.5f;
    }
    return 0.0f;
}

float Adsr::Held(float t) const {
    // An attack of 0 fails this test at t = 0, so the division is never reached.
    if (t < attack) return t / attack;
    if (t < attack + decay) return 1.0f - (1.0f - sustain) * (t - attack) / decay;
    return sustain;
}

float Adsr::At(float t, float length) const {
    if (t < 0.0f) return 0.0f;
    if (t <= length) return Held(t);
    // The release starts from wherever the note was when it ended.
    const float after = t - length;
    // With attack 0.1 and length 0.05, the fade starts from 0.5. A release of 0 returns before the
    // division.
    return after >= release ? 0.0f : Held(length) * (1.0f - after / release);
}

float LowPass::Coefficient(float cutoff, float rate) {
    return 1.0f - std::exp(-2.0f * kPi * std::min(cutoff, rate * 0.45f) / rate);
}

Svf::Out Svf::Run(float in, float cutoff, float q, float rate) {
    // The cap keeps f at or below about 1.18, as this filter form diverges at high cutoffs; at
    // 22050 Hz it takes effect above 4410 Hz.
    const float f = 2.0f * std::sin(kPi * std::min(cutoff, rate * 0.2f) / rate);
    const float damp = 1.0f / std::max(q, 0.5f);
    const float high = in - low_ - damp * band_;
    band_ += f * high;
    // Uses the band value just updated; the order is part of the filter.
    low_ += f * band_;
    return {low_, band_, high};
}

void Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

void RemoveOffset(std::vector<float>& samples) {
    if (samples.empty()) return;
    double sum = 0.0;
    for (float s : samples) sum += s;
    const float mean = float(sum / double(samples.size()));
    for (float& s : samples) s -= mean;
}

void SoftClip(std::vector<float>& samples, float drive) {
    // Maps an input of 1 back to 1; drive must not be 0.
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : samples) s = std::tanh(s * drive) * norm;
}

void FadeEdges(std::vector<float>& samples, size_t in, size_t out) {
    const size_t n = samples.size();
    in = std::min(in, n);
    out = std::min(out, n);
    for (size_t i = 0; i < in; ++i) samples[i] *= float(i) / float(in);
    // The last sample itself becomes 0.
    for (size_t i = 0; i < out; ++i) samples[n - 1 - i] *= float(i) / float(out);
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float clamped = std::clamp(samples[i], -1.0f, 1.0f);
        pcm[i] = int16_t(std::lround(clamped * 32767.0f));
    }
    return pcm;
}

}  // namespace audio
