/*
 * Turns a line of phoneme tokens into samples. Parse looks the tokens up in the table, and Speak
 * lays them end to end in time, then walks the output once, feeding a pulse through three parallel
 * resonators and adding filtered noise. Phase and filter state run on across phoneme borders, so
 * the sound does not restart at each one. The noise is seeded from the text, so equal input gives
 * equal samples.
 */
#include "tools/audio/voice.h"

#include <array>
#include <cmath>

#include "tools/audio/synth.h"

namespace audio {
namespace {

struct Phoneme {
    std::string_view token;
    std::array<float, 3> formants;  // Hz
    float seconds;
    float voiced;   // amplitude of the pulse source
    float noise;    // amplitude of the hiss source
    float noiseHz;  // centre of the hiss
    bool closure;   // a stop: silence, then the burst
};

// Rough formants of a low adult voice; enough for an announcer over game noise.
constexpr Phoneme kPhonemes[] = {
    {"a", {730, 1090, 2440}, 0.16f, 1.0f, 0.0f, 0, false},
    {"e", {530, 1840, 2480}, 0.13f, 1.0f, 0.0f, 0, false},
    {"i", {290, 2250, 3010}, 0.12f, 0.9f, 0.0f, 0, false},
    {"o", {570, 840, 2410}, 0.15f, 1.0f, 0.0f, 0, false},
    {"u", {320, 870, 2240}, 0.16f, 0.9f, 0.0f, 0, false},
    {"er", {490, 1350, 1690}, 0.15f, 0.9f, 0.0f, 0, false},
    {"ei", {480, 1900, 2500}, 0.17f, 1.0f, 0.0f, 0, false},
    {"ou", {500, 900, 2350}, 0.17f, 1.0f, 0.0f, 0, false},
    {"ai", {700, 1300, 2500}, 0.17f, 1.0f, 0.0f, 0, false},
    {"m", {250, 1100, 2300}, 0.07f, 0.35f, 0.0f, 0, false},
    {"n", {250, 1700, 2600}, 0.06f, 0.35f, 0.0f, 0, false},
    {"ng", {250, 2000, 2700}, 0.08f, 0.3f, 0.0f, 0, false},
    {"l", {360, 1300, 2700}, 0.06f, 0.6f, 0.0f, 0, false},
    {"r", {420, 1250, 1600}, 0.06f, 0.6f, 0.0f, 0, false},
    {"w", {300, 700, 2200}, 0.06f, 0.6f, 0.0f, 0, false},
    {"y", {280, 2200, 3000}, 0.05f, 0.6f, 0.0f, 0, false},
    {"v", {300, 1100, 2300}, 0.06f, 0.35f, 0.25f, 3500, false},
    {"z", {300, 1600, 2500}, 0.08f, 0.3f, 0.35f, 5000, false},
    {"s", {300, 1600, 2500}, 0.10f, 0.0f, 0.55f, 6000, false},
    {"sh", {300, 1600, 2500}, 0.10f, 0.0f, 0.5f, 3000, false},
    {"f", {300, 1100, 2300}, 0.08f, 0.0f, 0.3f, 4500, false},
    {"h", {600, 1400, 2500}, 0.06f, 0.0f, 0.3f, 1500, false},
    {"k", {400, 1800, 2500}, 0.09f, 0.0f, 0.6f, 2200, true},
    {"g", {400, 1800, 2500}, 0.08f, 0.3f, 0.4f, 2000, true},
    {"t", {400, 1700, 2600}, 0.08f, 0.0f, 0.6f, 4500, true},
    {"d", {400, 1700, 2600}, 0.07f, 0.3f, 0.4f, 4000, true},
    {"p", {400, 900, 2300}, 0.08f, 0.0f, 0.5f, 1200, true},
    {"b", {400, 900, 2300}, 0.07f, 0.3f, 0.35f, 1000, true},
    {"_", {500, 1500, 2500}, 0.08f, 0.0f, 0.0f, 0, false},
};

// Compares whole tokens, so "sh" never matches "s".
const Phoneme* Find(std::string_view token) {
    for (const Phoneme& p : kPhonemes)
        if (p.token == token) return &p;
    return nullptr;
}

std::vector<const Phoneme*> Parse(std::string_view text) {
    std::vector<const Phoneme*> out;
    size_t at = 0;
    while (at < text.size()) {
        // After the last token find returns npos, which min turns into the text's end; the step
        // past it then stops the loop. Doubled spaces give an empty token, which is passed over.
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            if (const Phoneme* p = Find(text.substr(at, end - at))) out.push_back(p);
        at = end + 1;
    }
    return out;
}

}  // namespace

std::vector<float> Speak(std::string_view phonemes, const VoiceStyle& style, int rate) {
    const std::vector<const Phoneme*> sequence = Parse(phonemes);
    std::vector<float> starts;
    float total = 0.0f;
    for (const Phoneme* p : sequence) {
        starts.push_back(total);
        total += p->seconds / style.speed;
    }
    // Time for the resonators to ring out after the last phoneme.
    const float tail = 0.08f;
    std::vector<float> out(size_t((total + tail) * float(rate)));
    // Without a known token the result is just the silent tail; the loop below needs at least one
    // phoneme.
    if (sequence.empty()) return out;

    Rng rng(HashName(phonemes));
    Svf resonators[3];
    Svf hiss;
    LowPass smooth;
    float phase = 0.0f;
    size_t current = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        while (current + 1 < sequence.size() && t >= starts[current + 1]) ++current;
        const Phoneme& p = *sequence[current];
        const float length = p.seconds / style.speed;
        // Stays at 1 through the tail, where the last phoneme is also its own next one.
        const float local = std::min((t - starts[current]) / length, 1.0f);
        // Glide into the next phoneme over the last third.
        const Phoneme& next = current + 1 < sequence.size() ? *sequence[current + 1] : p;
        // At local 0.83 the blend is 0.5, halfway to the next phoneme.
        const float blend = local > 0.66f ? (local - 0.66f) / 0.34f : 0.0f;

        const float progress = t / total;
        // With the default style the pitch is 107.5 Hz halfway through.
        float pitch = style.startPitch + (style.endPitch - style.startPitch) * std::min(progress, 1.0f);
        if (progress > 0.6f) pitch *= 1.0f + style.rise * (progress - 0.6f) / 0.4f;
        pitch *= 1.0f + 0.01f * std::sin(2.0f * kPi * 5.5f * t);  // a little life
        // Adding up the steps, rather than computing the phase from t, keeps the wave continuous
        // while the pitch moves.
        phase += pitch / float(rate);
        phase -= std::floor(phase);
        // A glottal-like pulse: a falling ramp with a soft top.
        const float pulse = (1.0f - phase) * (1.0f - phase) * 2.0f - 0.66f;

        float voiced = p.voiced + (next.voiced - p.voiced) * blend;
        float noise = p.noise;
        if (p.closure) {
            // Stops are silent for the first half, then burst.
            voiced = local < 0.5f ? 0.0f : p.voiced * (local - 0.5f) * 2.0f;
            // The burst is loudest at local 0.5 and gone at 1, while the voicing of a voiced stop
            // grows over the same half.
            noise = local < 0.5f ? 0.0f : p.noise * (1.0f - (local - 0.5f) * 2.0f);
        }
        // Only the sources stop here; the resonators go on and decay.
        if (t > total) voiced = noise = 0.0f;

        // The pulse falls from 1.34 to -0.66 over a cycle and averages close to zero.
        const float source = pulse * voiced;
        float sample = 0.0f;
        static constexpr float kGains[3] = {1.0f, 0.7f, 0.35f};
        static constexpr float kQ[3] = {6.0f, 10.0f, 14.0f};
        for (int f = 0; f < 3; ++f) {
            const float hz =
                p.formants[size_t(f)] + (next.formants[size_t(f)] - p.formants[size_t(f)]) * blend;
            sample += resonators[f].Run(source, hz, kQ[f], float(rate)).band * kGains[f];
        }
        // The hiss filter and the random source advance only while there is noise; its centre is
        // not blended between phonemes.
        if (noise > 0.0f) sample += hiss.Run(rng.Signed(), p.noiseHz, 2.0f, float(rate)).band * noise;
        out[i] = smooth.Run(sample, 5000.0f, float(rate));
    }
    Normalise(out, 0.9f);
    return out;
}

}  // namespace audio
