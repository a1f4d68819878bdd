#include "tools/audio/music_list.h"

#include <cstdio>

namespace audio {
namespace {

// Ten significant digits: the game rounds fraction times length, and tracks are far shorter than
// ten billion positions.
std::string Fraction(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

std::string FormatMusicList(const std::vector<MusicListEntry>& entries) {
    std::string out =
        "; Music list: one section per track. Path is relative to the game's folder; LoopStart and\n"
        "; LoopEnd are fractions of the track's length (0 and 1: the whole track, or no loop).\n";
    for (const MusicListEntry& entry : entries) {
        out += "\n[" + entry.section + "]\n";
        out += "Path=" + entry.path + "\n";
        out += "LoopStart=" + Fraction(entry.loopStart) + "\n";
        out += "LoopEnd=" + Fraction(entry.loopEnd) + "\n";
        out += "Title=" + entry.title + "\n";
        out += "Game=Skyward Barrage\n";
        out += "Artist=Skyward Barrage sound team\n";
    }
    return out;
}

}  // namespace audio
