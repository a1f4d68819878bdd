#pragma once
// The music tracks: one plan per section of the music list (key, tempo, mode, chord walk, mood),
// and a composer that turns a plan into samples. A looping track is an intro of two bars and a
// body of whole bars; notes still ringing at the body's end are folded back onto its start, so
// the loop joins without a click. Jingles play once and end in silence.

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

constexpr int kMusicRate = 22050;

struct TrackPlan {
    const char* section;  // the music list section and the file's stem
    const char* title;    // shown as the track's caption
    uint64_t seed;
    float bpm;
    int root;                 // MIDI note of the key's tonic
    const int* mode;          // seven semitone offsets
    std::vector<int> chords;  // scale degree of each bar's chord, repeated over the body
    float energy;             // 0 calm .. 1 frantic: drum density, arpeggios, lead brightness
    float jingleSeconds;      // above 0: a jingle of about that length that does not loop
};

// Every track the music controller asks for, in the order of the music list.
const std::vector<TrackPlan>& MusicPlans();

struct ComposedTrack {
    std::vector<float> samples;  // mono at kMusicRate
    size_t loopStart = 0;        // first sample of the loop, 0 for a jingle
    size_t loopEnd = 0;          // one past the loop's last sample: the track's length
};

ComposedTrack ComposeTrack(const TrackPlan& plan);

}  // namespace audio
