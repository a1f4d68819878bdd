#include "engine/sound/sound_chunks.h"

#include "engine/runner/chunk_reader.h"

namespace {
std::vector<SoundRecord> g_sounds;
std::vector<std::string> g_groups;
std::vector<AudioData> g_audio;
}  // namespace

void Sound_Reset() {
    g_sounds.clear();
    g_groups.clear();
    g_audio.clear();
}

bool Audio_Load(ChunkReader& reader) {
    g_sounds.clear();
    for (uint32_t offset : reader.PointerList(reader.Start())) {
        SoundRecord sound;
        if (offset != 0) {
            if (!reader.Record(offset, 36)) return false;
            sound.present = true;
            sound.name = reader.Text(offset);
            sound.kind = reader.I32(offset + 4);
            sound.type = reader.Text(offset + 8);
            sound.file = reader.Text(offset + 12);
            sound.effects = reader.U32(offset + 16);
            sound.volume = reader.F32(offset + 20);
            sound.pitch = reader.F32(offset + 24);
            sound.group = reader.I32(offset + 28);
            sound.audioIndex = reader.I32(offset + 32);
        }
        g_sounds.push_back(std::move(sound));
    }
    return reader.Ok();
}

bool AudioGroup_Load(ChunkReader& reader) {
    g_groups.clear();
    for (uint32_t offset : reader.PointerList(reader.Start())) {
        if (offset != 0 && !reader.Record(offset, 4)) return false;
        g_groups.push_back(offset != 0 ? reader.Text(offset) : std::string());
    }
    return reader.Ok();
}

bool Audio_WAVs(ChunkReader& reader) {
    g_audio.clear();
    for (uint32_t offset : reader.PointerList(reader.Start())) {
        AudioData entry;
        if (offset != 0) {
            if (!reader.Record(offset, 4)) return false;
            entry.size = reader.U32(offset);
            entry.data = reader.At(offset + 4, entry.size);
            if (entry.data == nullptr) return false;
        }
        g_audio.push_back(entry);
    }
    return reader.Ok();
}

bool Sound_Init(ChunkReader& reader) {
    return Audio_Load(reader);
}

bool Wave_Init(ChunkReader& reader) {
    return Audio_WAVs(reader);
}

const std::vector<SoundRecord>& Sound_Records() {
    return g_sounds;
}

const std::vector<std::string>& AudioGroup_Names() {
    return g_groups;
}

const std::vector<AudioData>& Audio_Entries() {
    return g_audio;
}
