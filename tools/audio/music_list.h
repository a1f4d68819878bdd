#pragma once
// The music list file the game reads: one section per track with its audio file's path, the loop
// as fractions of the track's length, and the caption texts.

#include <string>
#include <vector>

namespace audio {

struct MusicListEntry {
    std::string section;
    std::string path;  // relative to the game's folder
    double loopStart = 0.0;
    double loopEnd = 1.0;
    std::string title;
};

std::string FormatMusicList(const std::vector<MusicListEntry>& entries);

}  // namespace audio
