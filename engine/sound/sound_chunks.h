#pragma once
// The SOND, AGRP and AUDO chunks: their records, kept for inspection, and the audio system of the
// game options fed from the same bytes.

#include <cstdint>
#include <string>
#include <vector>

class ChunkReader;

struct SoundRecord {
    bool present = false;
    std::string name;
    int32_t kind = 0;
    std::string type;
    std::string file;
    uint32_t effects = 0;
    float volume = 1, pitch = 1;
    int32_t group = 0;
    int32_t audio_index = -1;
};

struct AudioData {
    const uint8_t* data = nullptr;  // into the game data
    uint32_t size = 0;
};

void Sound_Reset();
// The newer audio system's readers.
bool Audio_Load(ChunkReader& reader);
bool AudioGroup_Load(ChunkReader& reader);
// The audio chunk's entries for audio group 0.
bool Audio_WAVs(ChunkReader& reader);
// The legacy sound system's readers.
bool Sound_Init(ChunkReader& reader);
bool Wave_Init(ChunkReader& reader);

const std::vector<SoundRecord>& Sound_Records();
const std::vector<std::string>& AudioGroup_Names();
const std::vector<AudioData>& Audio_Entries();
