/*
 * Builds a sound effect from nothing but its name. The lowercased name picks a family by keyword
 * and also seeds the random generator, so the same name gives the same sound on each run. Each
 * family mixes sweeps, filtered noise or speech into a buffer of fixed length, and the result is
 * then levelled and faded. The generator is shared by all steps of one effect, so adding, removing
 * or reordering a draw changes whatever is drawn after it.
 */
#include "tools/audio/sound_effects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "tools/audio/synth.h"
#include "tools/audio/voice.h"

namespace audio {
namespace {

constexpr float kRate = float(kEffectRate);

enum class Family {
    kReserved,
    kVoice,
    kWarning,
    kLaser,
    kPlayerShot,
    kEnemyShot,
    kMedal,
    kPickup,
    kExtend,
    kBigExplosion,
    kGroundExplosion,
    kAirExplosion,
    kClick,
    kSting,
    kWhoosh,
    kBlip,
};

bool Has(const std::string& name, const char* word) {
    return name.find(word) != std::string::npos;
}

// The first matching rule wins, so the more specific words come first ("bombpickup" is a pickup,
// "groundbossdeath" a big explosion).
Family FamilyOf(const std::string& name) {
    if (Has(name, "reserved")) return Family::kReserved;
    if (Has(name, "voice")) return Family::kVoice;
    if (Has(name, "warn") || Has(name, "siren") || Has(name, "alarm")) return Family::kWarning;
    if (Has(name, "laser") || Has(name, "beam")) return Family::kLaser;
    // Both words are needed here, so "playerdeath" passes on to the air explosion rule, and a shot
    // without "player" becomes an enemy shot.
    if (Has(name, "player") && Has(name, "shot")) return Family::kPlayerShot;
    if (Has(name, "shot") || Has(name, "fire")) return Family::kEnemyShot;
    if (Has(name, "medal") || Has(name, "coin")) return Family::kMedal;
    if (Has(name, "extend") || Has(name, "1up")) return Family::kExtend;
    if (Has(name, "pickup") || Has(name, "powerup") || Has(name, "item")) return Family::kPickup;
    if (Has(name, "boss") || Has(name, "boom") || Has(name, "bomb")) return Family::kBigExplosion;
    if (Has(name, "ground")) return Family::kGroundExplosion;
    if (Has(name, "death") || Has(name, "explo") || Has(name, "crash")) return Family::kAirExplosion;
    if (Has(name, "click") || Has(name, "select") || Has(name, "cursor") || Has(name, "menu"))
        return Family::kClick;
    if (Has(name, "intro") || Has(name, "sting") || Has(name, "title")) return Family::kSting;
    if (Has(name, "warp") || Has(name, "whoosh") || Has(name, "dash")) return Family::kWhoosh;
    return Family::kBlip;
}

// The length is truncated to whole samples. The helpers below add into this zeroed buffer and
// never grow it, so it sets the effect's final length.
std::vector<float> Silence(float seconds) {
    return std::vector<float>(size_t(seconds * kRate));
}

// A tone gliding exponentially from one pitch to another under an exponential decay.
void AddSweep(std::vector<float>& out, size_t at, float seconds, float fromHz, float toHz, Wave wave,
              float gain, float decay) {
    // Phase is summed sample by sample, in cycles, because the pitch keeps changing; computing it
    // from time and the current pitch would distort the glide.
    float phase = 0.0f;
    const size_t n = size_t(seconds * kRate);
    // A tone that would run past the buffer is cut off there. With n at zero the loop is skipped,
    // so the division by n is never reached.
    for (size_t i = 0; i < n && at + i < out.size(); ++i) {
        const float t = float(i) / float(n);
        // Equal times give equal pitch ratios: from 1000 to 600 Hz the midpoint is about 775 Hz,
        // not 800. Both pitches must be above zero.
        const float hz = fromHz * std::pow(toHz / fromHz, t);
        phase += hz / kRate;
        // Decay is measured over the tone's own length, not per second: a decay of 5 ends near
        // 0.7% of the start level whether the tone is short or long. The ramp over the first 40
        // samples avoids a click at the onset.
        const float envelope = std::exp(-decay * t) * std::min(1.0f, float(i) / 40.0f);
        out[at + i] += WaveAt(wave, phase) * envelope * gain;
    }
}

// Filtered noise whose cutoff falls from one frequency to another.
void AddNoise(std::vector<float>& out, Rng& rng, size_t at, float seconds, float fromHz, float toHz,
              float gain, float decay) {
    // Two filters in series, each with its own state, cut the highs more steeply than one would.
    LowPass filter;
    LowPass second;
    const size_t n = size_t(seconds * kRate);
    for (size_t i = 0; i < n && at + i < out.size(); ++i) {
        const float t = float(i) / float(n);
        // The cutoff can also rise: the whoosh passes 300 to 6000 Hz.
        const float cutoff = fromHz * std::pow(toHz / fromHz, t);
        // One random draw is used per sample written, so changing a noise's length also shifts the
        // draws of everything after it.
        const float sample = second.Run(filter.Run(rng.Signed(), cutoff, kRate), cutoff, kRate);
        const float envelope = std::exp(-decay * t) * std::min(1.0f, float(i) / 30.0f);
        out[at + i] += sample * envelope * gain;
    }
}

// Notes one after another, each a short bell-like tone.
void AddArpeggio(std::vector<float>& out, size_t at, const std::vector<float>& notes, float step, float ring,
                 Wave wave, float gain) {
    for (size_t k = 0; k < notes.size(); ++k) {
        const float hz = MidiToHz(notes[k]);
        // Starts are one step apart while each note lasts for the ring time, so notes overlap. The
        // buffer must hold the last start plus the ring: the extend jingle needs 6 * 0.07 + 0.4 =
        // 0.82 s of its 0.9 s.
        const size_t start = at + size_t(float(k) * step * kRate);
        AddSweep(out, start, ring, hz, hz, wave, gain, 5.0f);
        // A quieter partial an octave up that fades faster than the fundamental gives the bright,
        // bell-like attack.
        AddSweep(out, start, ring, hz * 2.0f, hz * 2.0f, Wave::kSine, gain * 0.3f, 8.0f);
    }
}

std::vector<float> Explosion(Rng& rng, float seconds, float bright, float low, int bursts) {
    std::vector<float> out = Silence(seconds);
    for (int b = 0; b < bursts; ++b) {
        // The first burst starts at once at full gain. Later ones start at random within the first
        // half, are quieter, and run to the end of the buffer.
        const float start = b == 0 ? 0.0f : rng.Unit() * seconds * 0.5f;
        const float length = seconds - start;
        const float gain = b == 0 ? 1.0f : 0.5f + 0.3f * rng.Unit();
        AddNoise(out, rng, size_t(start * kRate), length, bright * (0.8f + 0.4f * rng.Unit()), 120.0f, gain,
                 4.0f);
        // A sine thump under the noise, falling from 1.6 to 0.5 times the low pitch: with 70 Hz it
        // goes from 112 to 35 Hz.
        AddSweep(out, size_t(start * kRate), length * 0.7f, low * 1.6f, low * 0.5f, Wave::kSine, gain * 0.6f,
                 5.0f);
    }
    return out;
}

std::vector<float> Make(Family family, const std::string& name, Rng& rng) {
    // Drawn before the switch even for families that ignore it; moving it into the cases that use
    // it would change the random sequence of the others.
    const float vary = 0.9f + 0.2f * rng.Unit();  // small per-name difference
    switch (family) {
        case Family::kReserved:
            return Silence(0.05f);  // a slot that keeps the indices after it in place
        case Family::kVoice: {
            VoiceStyle style;
            style.startPitch *= vary;
            style.endPitch *= vary;
            if (Has(name, "continue")) {
                style.rise = 0.35f;
                return Speak("k o n t i n y u", style, kEffectRate);
            }
            if (Has(name, "gameover")) {
                style.speed = 0.85f;
                // Applied on top of the per-name variation, so the phrase falls lower at its end
                // than other voices do.
                style.endPitch *= 0.85f;
                return Speak("g ei m _ ou v er", style, kEffectRate);
            }
            // Any other voice spells its name's letters as sounds.
            std::string spoken;
            static const char* const kLetters[26] = {"a", "b", "k", "d", "e", "f", "g", "h", "i",
                                                     "y", "k", "l", "m", "n", "o", "p", "k", "r",
                                                     "s", "t", "u", "v", "w", "k", "y", "z"};
            // Only the part after the last underscore is spelled. Without an underscore, rfind
            // gives npos, and adding one wraps to 0, so the whole name is used. Digits and other
            // signs are skipped: "voice_go2" gives "g o ".
            for (char c : name.substr(name.rfind('_') + 1))
                if (c >= 'a' && c <= 'z') spoken += std::string(kLetters[c - 'a']) + " ";
            // A name with no letters after its last underscore still gets one sound to speak.
            return Speak(spoken.empty() ? "a" : spoken, style, kEffectRate);
        }
        case Family::kWarning: {
            // Two siren wails, then the announcer.
            std::vector<float> out = Silence(2.4f);
            // Each wail rises for 0.3 s and falls for 0.3 s, so the two end at 1.2 s, just before
            // the voice enters at 1.25 s.
            for (int k = 0; k < 2; ++k) {
                const size_t at = size_t(float(k) * 0.6f * kRate);
                AddSweep(out, at, 0.3f, 600.0f, 1000.0f, Wave::kSquare, 0.18f, 0.3f);
                AddSweep(out, at + size_t(0.3f * kRate), 0.3f, 1000.0f, 600.0f, Wave::kSquare, 0.18f, 1.5f);
            }
            VoiceStyle style;
            style.startPitch = 110.0f;
            style.endPitch = 85.0f;
            std::vector<float> voice = Speak("w o r n i ng", style, kEffectRate);
            const size_t at = size_t(1.25f * kRate);
            // Speech longer than the remaining 1.15 s is cut at the end of the buffer.
            for (size_t i = 0; i < voice.size() && at + i < out.size(); ++i) out[at + i] += voice[i] * 0.8f;
            return out;
        }
        case Family::kLaser: {
            std::vector<float> out = Silence(0.45f);
            AddSweep(out, 0, 0.45f, 1800.0f * vary, 300.0f, Wave::kSaw, 0.5f, 3.0f);
            // Slightly detuned from the saw above, so the two beat against each other and sound
            // thicker.
            AddSweep(out, 0, 0.45f, 1810.0f * vary, 305.0f, Wave::kSquare, 0.25f, 3.0f);
            return out;
        }
        case Family::kPlayerShot: {
            std::vector<float> out = Silence(0.07f);
            AddSweep(out, 0, 0.07f, 2400.0f * vary, 900.0f, Wave::kPulse25, 0.5f, 4.0f);
            AddNoise(out, rng, 0, 0.03f, 8000.0f, 3000.0f, 0.3f, 5.0f);
            return out;
        }
        case Family::kEnemyShot: {
            // The digit in the name picks the pitch, so shot1, shot2 and shot4 differ clearly.
            int digit = 1;
            // The last digit in the name wins, and a name without one counts as 1.
            for (char c : name)
                if (c >= '0' && c <= '9') digit = c - '0';
            // shot1, shot2 and shot4 start from 960, 1220 and 1740 Hz before variation. Digits
            // five apart share a base pitch but differ in wave, as one is odd and the other even.
            const float base = 700.0f + 260.0f * float(digit % 5);
            std::vector<float> out = Silence(0.12f);
            AddSweep(out, 0, 0.12f, base * vary, base * 0.45f, digit % 2 ? Wave::kTriangle : Wave::kSquare,
                     0.6f, 3.5f);
            return out;
        }
        case Family::kMedal: {
            std::vector<float> out = Silence(0.35f);
            const float note = 86.0f + float(rng.Below(4));
            AddArpeggio(out, 0, {note, note + 7.0f}, 0.06f, 0.28f, Wave::kSine, 0.5f);
            return out;
        }
        case Family::kPickup: {
            // Bomb pickups start seven semitones lower than other pickups, with a small random
            // shift that moves the whole chord together.
            const float root = (Has(name, "bomb") ? 60.0f : 67.0f) + float(rng.Below(4));
            std::vector<float> out = Silence(0.45f);
            AddArpeggio(out, 0, {root, root + 4, root + 7, root + 12}, 0.05f, 0.25f, Wave::kSquare, 0.25f);
            return out;
        }
        case Family::kExtend: {
            std::vector<float> out = Silence(0.9f);
            AddArpeggio(out, 0, {72, 76, 79, 84, 79, 84, 88}, 0.07f, 0.4f, Wave::kSquare, 0.22f);
            return out;
        }
        case Family::kBigExplosion:
            return Explosion(rng, 1.4f, 3500.0f, 70.0f, 4);
        case Family::kGroundExplosion:
            return Explosion(rng, 0.7f, 2000.0f, 80.0f, 2);
        case Family::kAirExplosion:
            return Explosion(rng, 0.45f, 5000.0f * vary, 140.0f, 1);
        case Family::kClick: {
            std::vector<float> out = Silence(0.04f);
            AddSweep(out, 0, 0.04f, 1500.0f, 1200.0f, Wave::kSquare, 0.4f, 8.0f);
            return out;
        }
        case Family::kSting: {
            // A bright chord stab that rings out.
            std::vector<float> out = Silence(1.6f);
            for (float note : {50.0f, 62.0f, 66.0f, 69.0f, 74.0f})
                AddSweep(out, 0, 1.6f, MidiToHz(note), MidiToHz(note), Wave::kSaw, 0.15f, 3.5f);
            AddNoise(out, rng, 0, 0.3f, 9000.0f, 1000.0f, 0.4f, 6.0f);
            return out;
        }
        case Family::kWhoosh: {
            std::vector<float> out = Silence(0.6f);
            AddNoise(out, rng, 0, 0.6f, 300.0f, 6000.0f, 0.8f, 1.5f);
            AddSweep(out, 0, 0.6f, 200.0f, 1200.0f, Wave::kTriangle, 0.2f, 2.0f);
            return out;
        }
        // The one case that leaves the switch without returning; the code after it builds the
        // blip.
        case Family::kBlip:
            break;
    }
    // Pitch and length of the blip come from the name, so two unknown sounds differ.
    const float hz = 400.0f + 800.0f * rng.Unit();
    std::vector<float> out = Silence(0.12f);
    AddSweep(out, 0, 0.12f, hz, hz * (0.7f + 0.6f * rng.Unit()), Wave::kSquare, 0.4f, 4.0f);
    return out;
}

}  // namespace

std::vector<float> SynthesiseEffect(std::string_view name) {
    std::string lower(name);
    // The keyword rules and the letter table match lowercase only, so this must come before both.
    // Taking the character as unsigned keeps negative values away from tolower.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    Rng rng(HashName(lower));
    std::vector<float> out = Make(FamilyOf(lower), lower, rng);
    // Overlapping tones and bursts can add up past full scale, so levelling waits until the whole
    // mix is done.
    Normalise(out, 0.85f);
    // The fade length is an eighth of the clip, at most 256 samples: 800 samples give 100, and
    // 2048 or more give 256. Very short effects thus keep most of their body.
    FadeEdges(out, 0, std::min<size_t>(out.size() / 8, 256));
    return out;
}

}  // namespace audio
