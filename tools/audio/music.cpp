#include "tools/audio/music.h"

#include <algorithm>
#include <cmath>

#include "tools/audio/synth.h"

namespace audio {
namespace {

constexpr float kRate = float(kMusicRate);

constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
constexpr int kPhrygian[7] = {0, 1, 3, 5, 7, 8, 10};
constexpr int kHarmonic[7] = {0, 2, 3, 5, 7, 8, 11};
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMixolydian[7] = {0, 2, 4, 5, 7, 9, 10};
constexpr int kLydian[7] = {0, 2, 4, 6, 7, 9, 11};

struct Instrument {
    Wave wave;
    Adsr envelope;
    float gain;
    float cutoff;   // Hz of the low-pass at the note's start
    float sweep;    // the cutoff falls to cutoff * sweep over the note
    float detune;   // second oscillator's pitch ratio, 0 for none
    float vibrato;  // depth in semitones after the first tenth of a second
};

// Renders one note into the buffer; the envelope's release rings past the note's length.
void AddNote(Buffer& out, float start, float length, float midi, const Instrument& in) {
    const float hz = MidiToHz(midi);
    const float total = length + in.envelope.release;
    const size_t first = size_t(start * kRate);
    const size_t count = size_t(total * kRate);
    LowPass filter;
    float phase = 0.0f, phase2 = 0.25f;
    float coefficient = 0.0f;
    float pitch = hz;
    for (size_t i = 0; i < count; ++i) {
        const float t = float(i) / kRate;
        // The slow changes (vibrato, the filter's sweep) are worked out every 64 samples.
        if (i % 64 == 0) {
            pitch = hz;
            if (in.vibrato > 0.0f && t > 0.12f)
                pitch *= std::exp2(in.vibrato / 12.0f * std::sin(2.0f * kPi * 5.0f * (t - 0.12f)));
            coefficient = LowPass::Coefficient(
                in.cutoff * (1.0f + (in.sweep - 1.0f) * std::min(t / total, 1.0f)), kRate);
        }
        phase += pitch / kRate;
        float sample = WaveAt(in.wave, phase);
        if (in.detune > 0.0f) {
            phase2 += pitch * in.detune / kRate;
            sample = 0.6f * (sample + WaveAt(in.wave, phase2));
        }
        sample = filter.RunWith(sample, coefficient);
        out.Add(first + i, sample * in.envelope.At(t, length) * in.gain);
    }
}

void AddKick(Buffer& out, float start, float gain) {
    const size_t first = size_t(start * kRate);
    float phase = 0.0f;
    for (size_t i = 0; i < size_t(0.28f * kRate); ++i) {
        const float t = float(i) / kRate;
        phase += (45.0f + 110.0f * std::exp(-t * 30.0f)) / kRate;
        out.Add(first + i, std::sin(2.0f * kPi * phase) * std::exp(-t * 12.0f) * gain);
    }
}

void AddSnare(Buffer& out, Rng& rng, float start, float gain) {
    const size_t first = size_t(start * kRate);
    LowPass body;
    float phase = 0.0f;
    for (size_t i = 0; i < size_t(0.2f * kRate); ++i) {
        const float t = float(i) / kRate;
        const float noise = rng.Signed();
        const float bright = noise - body.Run(noise, 1200.0f, kRate);
        phase += 185.0f / kRate;
        const float tone = std::sin(2.0f * kPi * phase) * std::exp(-t * 35.0f);
        out.Add(first + i, (bright * 0.7f * std::exp(-t * 22.0f) + tone * 0.5f) * gain);
    }
}

void AddHat(Buffer& out, Rng& rng, float start, float gain, float length) {
    const size_t first = size_t(start * kRate);
    LowPass body;
    for (size_t i = 0; i < size_t(length * kRate); ++i) {
        const float t = float(i) / kRate;
        const float noise = rng.Signed();
        out.Add(first + i, (noise - body.Run(noise, 6000.0f, kRate)) * std::exp(-t / length * 5.0f) * gain);
    }
}

// The key's notes by scale degree; degree 7 is the tonic an octave up.
float DegreeNote(const TrackPlan& plan, int degree, int octave) {
    const int wrapped = ((degree % 7) + 7) % 7;
    const int octaves = (degree - wrapped) / 7 + octave;
    return float(plan.root + 12 * octaves + plan.mode[wrapped]);
}

// Snaps a degree to the nearest tone of the chord on the given degree (root, third, fifth).
int NearestChordTone(int degree, int chord) {
    int best = degree;
    int bestDistance = 99;
    for (int octave = -2; octave <= 2; ++octave)
        for (int step : {0, 2, 4}) {
            const int tone = chord + step + 7 * octave;
            if (std::abs(tone - degree) < bestDistance) {
                bestDistance = std::abs(tone - degree);
                best = tone;
            }
        }
    return best;
}

struct MelodyNote {
    int eighth;  // start on the bar's grid of eight
    int length;  // in eighths
    int degree;
};

// A two-bar phrase from a seeded walk over the scale, landing on chord tones on strong beats.
std::vector<MelodyNote> WalkPhrase(Rng& rng, int chordA, int chordB, int startDegree, float energy) {
    std::vector<MelodyNote> phrase;
    int degree = startDegree;
    int at = 0;
    while (at < 16) {
        static constexpr int kSteps[] = {-2, -1, -1, 0, 1, 1, 1, 2, -3, 3};
        degree += kSteps[rng.Below(energy > 0.6f ? 10 : 8)];
        degree = std::clamp(degree, 0, 11);
        const int chord = at < 8 ? chordA : chordB;
        if (at % 4 == 0) degree = std::clamp(NearestChordTone(degree, chord), 0, 11);
        // Busier tracks use more short notes.
        int length = rng.Unit() < 0.35f + 0.4f * energy ? 1 : (rng.Unit() < 0.6f ? 2 : 3);
        length = std::min(length, 16 - at);
        if (rng.Unit() > 0.12f || at == 0) phrase.push_back({at, length, degree});
        at += length;
    }
    // Phrases end on a long chord tone.
    if (!phrase.empty()) {
        MelodyNote& last = phrase.back();
        last.degree = std::clamp(NearestChordTone(last.degree, chordB), 0, 11);
        last.length = 16 - last.eighth;
    }
    return phrase;
}

// A variation: same rhythm, the second bar's notes moved by a step.
std::vector<MelodyNote> Vary(Rng& rng, std::vector<MelodyNote> phrase, int chordB) {
    const int shift = rng.Unit() < 0.5f ? 1 : -1;
    for (MelodyNote& note : phrase)
        if (note.eighth >= 8) note.degree = std::clamp(note.degree + shift, 0, 11);
    phrase.back().degree = std::clamp(NearestChordTone(phrase.back().degree, chordB), 0, 11);
    return phrase;
}

struct Band {
    Instrument lead, pad, bass, arp;
};

Band BandFor(const TrackPlan& plan) {
    const float e = plan.energy;
    Band band;
    band.lead = {e > 0.7f ? Wave::kSaw : Wave::kPulse25,
                 {0.01f, 0.15f, 0.7f, 0.12f},
                 0.30f,
                 2400.0f + 2400.0f * e,
                 0.6f,
                 e > 0.7f ? 1.006f : 0.0f,
                 0.25f};
    band.pad = {e > 0.5f ? Wave::kSaw : Wave::kTriangle,
                {0.25f, 0.4f, 0.7f, 0.4f},
                0.08f,
                1500.0f,
                0.8f,
                1.004f,
                0.0f};
    band.bass = {Wave::kSaw, {0.005f, 0.12f, 0.6f, 0.05f}, 0.32f, 500.0f + 500.0f * e, 0.5f, 0.0f, 0.0f};
    band.arp = {Wave::kSquare, {0.003f, 0.08f, 0.3f, 0.05f}, 0.07f, 3000.0f, 0.5f, 0.0f, 0.0f};
    return band;
}

// One bar of the band: pads, bass, arpeggio and drums. The lead is laid over separately.
void AddBar(Buffer& out, Rng& rng, const TrackPlan& plan, const Band& band, float start, int chord,
            bool drums, bool fill) {
    const float beat = 60.0f / plan.bpm;
    const float e = plan.energy;
    for (int step : {0, 2, 4}) AddNote(out, start, beat * 4.0f, DegreeNote(plan, chord + step, 0), band.pad);

    // Bass: eighths on the root, octave hops when the track is busy.
    for (int k = 0; k < 8; ++k) {
        if (e < 0.3f && k % 2) continue;
        const int octave = (e > 0.55f && k % 2) ? 0 : -1;
        const float length = e < 0.3f ? beat * 0.9f : beat * 0.45f;
        AddNote(out, start + float(k) * beat * 0.5f, length, DegreeNote(plan, chord, octave), band.bass);
    }
    if (e > 0.45f)
        for (int k = 0; k < 16; ++k) {
            static constexpr int kPattern[] = {0, 2, 4, 7, 4, 2};
            AddNote(out, start + float(k) * beat * 0.25f, beat * 0.2f,
                    DegreeNote(plan, chord + kPattern[k % 6], 1), band.arp);
        }

    if (!drums) return;
    for (int b = 0; b < 4; ++b) {
        const float at = start + float(b) * beat;
        if (b % 2 == 0 || e > 0.75f) AddKick(out, at, 0.8f);
        if (e > 0.6f && b == 3) AddKick(out, at + beat * 0.5f, 0.6f);
        if (b % 2 == 1) AddSnare(out, rng, at, 0.35f);
        const int hats = e > 0.65f ? 4 : 2;
        for (int h = 0; h < hats; ++h)
            AddHat(out, rng, at + float(h) * beat / float(hats), h == 0 ? 0.12f : 0.07f, 0.05f);
    }
    if (fill)
        for (int k = 0; k < 4; ++k)
            AddSnare(out, rng, start + beat * (3.0f + float(k) * 0.25f), 0.2f + 0.05f * float(k));
}

ComposedTrack ComposeLoop(const TrackPlan& plan) {
    const float beat = 60.0f / plan.bpm;
    const float bar = beat * 4.0f;
    // Whole groups of four bars, as near to half a minute as the tempo allows, within 20-40 s.
    int bodyBars = std::max(4, int(std::lround(28.0f / bar / 4.0f)) * 4);
    while (float(bodyBars) * bar > 40.0f) bodyBars -= 4;
    while (float(bodyBars) * bar < 20.0f) bodyBars += 4;
    const int introBars = 2;
    const float tail = bar;  // room for releases past the loop's end

    Buffer out(kMusicRate, float(introBars + bodyBars) * bar + tail);
    Rng rng(plan.seed);
    const Band band = BandFor(plan);
    const std::vector<int>& chords = plan.chords;

    for (int b = 0; b < introBars; ++b)
        AddBar(out, rng, plan, band, float(b) * bar, chords[0], plan.energy > 0.3f && b == introBars - 1,
               b == introBars - 1);

    // The lead: phrases of two bars in an A A' B A'' shape over each eight bars.
    Rng melody(plan.seed ^ 0x5EEDull);
    std::vector<MelodyNote> a, b;
    for (int bar0 = 0; bar0 < bodyBars; bar0 += 2) {
        const int chordA = chords[size_t(bar0) % chords.size()];
        const int chordB = chords[size_t(bar0 + 1) % chords.size()];
        const int slot = (bar0 / 2) % 4;
        std::vector<MelodyNote> phrase;
        if (slot == 0 || a.empty()) {
            a = WalkPhrase(melody, chordA, chordB, 4 + melody.Below(3), plan.energy);
            phrase = a;
        } else if (slot == 2) {
            b = WalkPhrase(melody, chordA, chordB, 6 + melody.Below(3), plan.energy);
            phrase = b;
        } else {
            phrase = Vary(melody, a, chordB);
        }
        const float phraseStart = float(introBars + bar0) * bar;
        // The first eight bars of a slow track leave the melody to the pads.
        if (plan.energy < 0.3f && bar0 < 4) continue;
        for (const MelodyNote& note : phrase)
            AddNote(out, phraseStart + float(note.eighth) * beat * 0.5f,
                    float(note.length) * beat * 0.5f * 0.9f, DegreeNote(plan, note.degree, 1), band.lead);
    }
    for (int bar0 = 0; bar0 < bodyBars; ++bar0)
        AddBar(out, rng, plan, band, float(introBars + bar0) * bar, chords[size_t(bar0) % chords.size()],
               plan.energy > 0.15f, bar0 % 8 == 7);

    ComposedTrack track;
    track.loopStart = size_t(std::lround(float(introBars) * bar * kRate));
    track.loopEnd = size_t(std::lround(float(introBars + bodyBars) * bar * kRate));
    // Fold what rings past the loop's end back onto its start.
    for (size_t i = track.loopEnd; i < out.samples.size(); ++i)
        out.samples[track.loopStart + (i - track.loopEnd)] += out.samples[i];
    out.samples.resize(track.loopEnd);
    track.samples = std::move(out.samples);
    return track;
}

// A short fanfare or lament: a rising (major) or falling (minor) figure, then a held chord.
ComposedTrack ComposeJingle(const TrackPlan& plan) {
    const float beat = 60.0f / plan.bpm;
    Buffer out(kMusicRate, plan.jingleSeconds);
    Rng rng(plan.seed);
    Band band = BandFor(plan);
    band.lead.envelope = {0.01f, 0.2f, 0.6f, 0.3f};
    band.pad.envelope = {0.05f, 0.5f, 0.6f, 1.0f};
    band.pad.gain = 0.12f;
    const bool rising = plan.mode[2] == 4;
    const int figure[] = {0, 2, 4, 7, 4, 7, 9, 11};
    const int count = plan.jingleSeconds > 5.0f ? 8 : 5;
    float at = 0.0f;
    for (int k = 0; k < count; ++k) {
        const int degree = rising ? figure[k] : 7 - figure[k];
        const float length = beat * 0.5f;
        AddNote(out, at, length, DegreeNote(plan, degree, 1), band.lead);
        if (k % 2 == 0) AddKick(out, at, 0.5f);
        AddSnare(out, rng, at, rising ? 0.12f : 0.0f);
        at += length;
    }
    // The closing chord holds until a second before the end and then dies away.
    const float hold = std::max(plan.jingleSeconds - at - 1.2f, 0.5f);
    const int last = rising ? 7 : 0;
    for (int step : {0, 2, 4, 7}) AddNote(out, at, hold, DegreeNote(plan, last + step, 0), band.pad);
    AddNote(out, at, hold, DegreeNote(plan, last + (rising ? 0 : 2), 1), band.lead);
    AddNote(out, at, hold, DegreeNote(plan, 0, -1), band.bass);
    AddKick(out, at, 0.8f);
    ComposedTrack track;
    FadeEdges(out.samples, 0, size_t(0.25f * kRate));
    track.samples = std::move(out.samples);
    track.loopStart = 0;
    track.loopEnd = track.samples.size();
    return track;
}

}  // namespace

const std::vector<TrackPlan>& MusicPlans() {
    static const std::vector<TrackPlan> plans = {
        {"Intro", "Skyward Barrage", 11, 138, 50, kDorian, {0, 5, 3, 4}, 0.7f, 0},
        {"Selection", "Hangar Select", 12, 118, 53, kMixolydian, {0, 6, 3, 0}, 0.4f, 0},
        {"Stage1", "First Sortie", 21, 150, 52, kMinor, {0, 5, 6, 4}, 0.6f, 0},
        {"Stage2", "Over the Canal", 22, 144, 57, kDorian, {0, 3, 0, 6}, 0.55f, 0},
        {"Stage3", "Iron Coast", 23, 156, 48, kMinor, {0, 5, 3, 6}, 0.65f, 0},
        {"Stage4", "Night Convoy", 24, 132, 55, kPhrygian, {0, 1, 0, 6}, 0.5f, 0},
        {"Stage5", "Storm Front", 25, 160, 47, kHarmonic, {0, 5, 3, 4}, 0.75f, 0},
        {"Stage6", "Core Descent", 26, 168, 54, kMinor, {0, 6, 5, 4}, 0.8f, 0},
        {"Boss1", "Armour Ahead", 31, 170, 50, kPhrygian, {0, 1, 6, 1}, 0.85f, 0},
        {"Boss2", "Twin Engines", 32, 175, 52, kHarmonic, {0, 5, 4, 4}, 0.85f, 0},
        {"Boss5", "Thunderhead", 35, 180, 49, kMinor, {0, 3, 5, 4}, 0.9f, 0},
        {"Boss6", "Last Fortress", 36, 172, 56, kHarmonic, {0, 1, 5, 4}, 0.9f, 0},
        {"Boss7", "The Gate", 37, 150, 45, kMinor, {0, 5, 1, 4}, 0.8f, 0},
        {"Boss7B", "The Gate Unbound", 38, 186, 45, kPhrygian, {0, 1, 0, 6}, 1.0f, 0},
        {"6BOSS1", "Hidden Guardian", 39, 178, 46, kHarmonic, {0, 3, 1, 4}, 0.95f, 0},
        {"StageComplete", "Sector Clear", 41, 132, 60, kMajor, {0}, 0.5f, 4.0f},
        {"GameComplete", "Mission Complete", 42, 120, 62, kLydian, {0}, 0.5f, 7.0f},
        {"Continue", "Ten Seconds", 43, 104, 50, kHarmonic, {0, 5, 3, 4}, 0.35f, 0},
        {"GameOver", "Shot Down", 44, 84, 50, kMinor, {0}, 0.2f, 5.0f},
        {"Ending", "Clear Skies", 51, 96, 51, kMajor, {0, 4, 5, 3}, 0.25f, 0},
    };
    return plans;
}

ComposedTrack ComposeTrack(const TrackPlan& plan) {
    const bool jingle = plan.jingleSeconds > 0.0f;
    ComposedTrack track = jingle ? ComposeJingle(plan) : ComposeLoop(plan);
    SoftClip(track.samples, 1.5f);
    // What offset the parts and the saturation leave is taken out of a loop, which it shifts as a
    // whole; a jingle keeps its silent ends.
    if (!jingle) RemoveOffset(track.samples);
    // Headroom for the encoder, whose decoded waves overshoot the samples it was given.
    Normalise(track.samples, 0.7f);
    return track;
}

}  // namespace audio
