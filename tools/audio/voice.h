#pragma once
// A small formant voice for the announcer lines: a pulse train at a gliding pitch shaped by three
// resonators that move from phoneme to phoneme. It needs no outside program, so every build makes
// the same words.

#include <string_view>
#include <vector>

namespace audio {

struct VoiceStyle {
    float startPitch = 120.0f;  // Hz at the first phoneme
    float endPitch = 95.0f;     // Hz at the last
    float speed = 1.0f;         // above 1 speaks faster
    float rise = 0.0f;          // extra pitch at the end, as a fraction (a question)
};

// Speaks phonemes written as space-separated tokens: vowels a e i o u er ei ou ai, consonants
// m n ng l r w y v s z sh f h k t p g d b, "_" a short pause. Unknown tokens are skipped.
std::vector<float> Speak(std::string_view phonemes, const VoiceStyle& style, int rate);

}  // namespace audio
