#pragma once
// The SOND, AGRP and AUDO chunks: their records, kept for inspection, and the audio system of the
// game options fed from the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sound/sound_chunks_types.h"

class ChunkReader;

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
