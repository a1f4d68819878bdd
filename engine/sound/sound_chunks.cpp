/*
 * Turns the sound, audio group and audio data chunks into record lists in g_sound.chunks, then
 * gives the same bytes to the audio system. Each loader empties and refills its own list first and
 * goes on to the audio system only if that worked, so a false result can come from either half.
 * Audio_Load and Sound_Init fill the same sound list, and Audio_WAVs and Wave_Init the same audio
 * list, so a later call replaces what an earlier one recorded.
 */
#include "engine/sound/sound_chunks.h"

#include "engine/data/chunk_reader.h"
#include "engine/sound/audio_group.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_legacy.h"
#include "engine/sound/sound_state.h"

namespace {

// Hands the chunk to the audio system's own reader of its bytes.
template <class Load>
bool to_audio_system(ChunkReader& reader, Load load) {
    // Start() counts from the form's first byte, so it is added to base; load also receives the
    // base and size of the whole form.
    const uint8_t* base = reader.Form().Data();
    return load(base + reader.Start(), reader.Length(), base, reader.Form().Size());
}

// A zero offset still adds an entry, with present left false, so list positions keep matching
// those in the chunk. On failure the entries read so far stay in the list.
bool record_sounds(ChunkReader& reader) {
    g_sound.chunks.sounds.clear();
    for (uint32_t offset : reader.PointerList(reader.Start())) {
        SoundRecord sound;
        if (offset != 0) {
            // Nine four-byte fields, the last at offset + 32, make up the 36 bytes checked before
            // they are read.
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
            sound.audio_index = reader.I32(offset + 32);
        }
        g_sound.chunks.sounds.push_back(std::move(sound));
    }
    return reader.Ok();
}

bool record_waves(ChunkReader& reader) {
    g_sound.chunks.audio.clear();
    for (uint32_t offset : reader.PointerList(reader.Start())) {
        AudioData entry;
        if (offset != 0) {
            if (!reader.Record(offset, 4)) return false;
            // A four-byte size comes first and the bytes follow it. The entry keeps only a pointer
            // to them, so it is usable only while the form's memory lasts.
            entry.size = reader.U32(offset);
            entry.data = reader.At(offset + 4, entry.size);
            if (entry.data == nullptr) return false;
        }
        g_sound.chunks.audio.push_back(entry);
    }
    return reader.Ok();
}

}  // namespace

void Sound_Reset() {
    g_sound.chunks.sounds.clear();
    g_sound.chunks.groups.clear();
    g_sound.chunks.audio.clear();
}

// The lambda selects the four-argument overload; the bare overloaded name could not be passed to
// the template.
bool Audio_Load(ChunkReader& reader) {
    return record_sounds(reader) && to_audio_system(reader, [](const uint8_t* c, size_t l, const uint8_t* b,
                                                               size_t s) { return Audio_Load(c, l, b, s); });
}

bool AudioGroup_Load(ChunkReader& reader) {
    g_sound.chunks.groups.clear();
    for (uint32_t offset : reader.PointerList(reader.Start())) {
        if (offset != 0 && !reader.Record(offset, 4)) return false;
        // A zero offset becomes an empty name, so later groups keep their numbers.
        g_sound.chunks.groups.push_back(offset != 0 ? reader.Text(offset) : std::string());
    }
    return reader.Ok() && to_audio_system(reader, [](const uint8_t* c, size_t l, const uint8_t* b, size_t s) {
               return AudioGroup_Load(c, l, b, s);
           });
}

// The data file's own entries are those of audio group 0.
bool Audio_WAVs(ChunkReader& reader) {
    return record_waves(reader) &&
           to_audio_system(reader, [](const uint8_t* c, size_t l, const uint8_t* b, size_t s) {
               return Audio_WAVs(c, l, b, s, 0);
           });
}

bool Sound_Init(ChunkReader& reader) {
    return record_sounds(reader) && to_audio_system(reader, [](const uint8_t* c, size_t l, const uint8_t* b,
                                                               size_t s) { return Sound_Init(c, l, b, s); });
}

bool Wave_Init(ChunkReader& reader) {
    return record_waves(reader) && to_audio_system(reader, [](const uint8_t* c, size_t l, const uint8_t* b,
                                                              size_t s) { return Wave_Init(c, l, b, s); });
}

// This is the live list, not a copy: the next load or Sound_Reset changes what the reference
// shows.
const std::vector<SoundRecord>& Sound_Records() {
    return g_sound.chunks.sounds;
}

const std::vector<std::string>& AudioGroup_Names() {
    return g_sound.chunks.groups;
}

const std::vector<AudioData>& Audio_Entries() {
    return g_sound.chunks.audio;
}
