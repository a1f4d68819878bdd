/*
 * Holds the sound tables of the new audio system and takes sounds from container bytes to playable
 * OpenAL buffers. Audio_Load builds the asset and name tables, Audio_WAVs points the assets at
 * their wave data, Audio_Init makes the source pool, and audio_prepare_all then decodes or uploads
 * what must be ready before playing. The state lives in g_sound.audio, where the queries look
 * sounds up by sound id or voice id. Shut-down ends the streaming threads first, then removes
 * sources and voices, and frees the tables last.
 */
#include "engine/sound/audio_main.h"

#include <AL/al.h>
#include <AL/alut.h>

#include "engine/code/consoles.h"
#include "engine/sound/audio_chunk_bytes.h"
#include "engine/sound/audio_emitter.h"
#include "engine/sound/audio_group.h"
#include "engine/sound/audio_ogg.h"
#include "engine/sound/audio_recorder.h"
#include "engine/sound/audio_voice.h"
#include "engine/sound/sound_hardware.h"
#include "engine/sound/sound_state.h"

namespace {

// Covers the last field read from an entry: four bytes at offset 32.
constexpr size_t kSondEntrySize = 36;

bool active_new() {
    return g_sound.audio.new_audio && !g_sound.audio.audio_off;
}

}  // namespace

AudioState& Audio_State() {
    return g_sound.audio;
}

void Audio_SetNoAudio(bool off) {
    g_sound.audio.audio_off = off;
}
void Audio_SetNewAudioSelected(bool selected) {
    g_sound.audio.new_audio = selected;
}
bool Audio_IsOff() {
    return g_sound.audio.audio_off;
}
bool Audio_NewSystemSelected() {
    return active_new();
}

// alGetError also clears the error it returns, so a call here uses up whatever was pending and a
// second call reports only newer errors.
bool Audio_CheckError(const char* text) {
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) return false;
    if (text) {
        DebugConsole.Output("OpenAL error: %d (%s)\n", error, text);
    } else {
        DebugConsole.Output("OpenAL error: %d\n", error);
    }
    return true;
}

// Builds both tables aside and swaps them in only after the last entry has been read, so a refused
// chunk leaves the current sounds untouched.
bool Audio_Load(const uint8_t* chunk, size_t length, const uint8_t* base, size_t baseSize) {
    VerboseConsole.Output("Audio_Load()\n");
    AudioBytes file{base, baseSize};
    uint32_t count;
    if (!AudioBytes::Table(chunk, length, count)) {
        DebugConsole.Output("Audio_Load() - bad SOND chunk\n");
        return false;
    }
    std::vector<CSoundAsset*> assets(count, nullptr);
    std::vector<std::unique_ptr<std::string>> names(count);
    AudioBytes table{chunk, length};
    bool ok = true;
    for (uint32_t i = 0; i < count && ok; ++i) {
        uint32_t offset = 0;
        table.U32(4 + size_t(i) * 4, offset);
        // An empty entry keeps its null slot, so a sound's id stays equal to its position in the
        // chunk.
        if (offset == 0) continue;
        // The offset is compared first because the sizes are unsigned: baseSize - offset would
        // wrap for an offset past the end.
        if (offset > baseSize || baseSize - offset < kSondEntrySize) {
            ok = false;
            break;
        }
        uint32_t nameOffset = 0, fileOffset = 0, kind = 0, group = 0, audo = 0;
        float volume = 0;
        file.U32(offset + 0, nameOffset);
        file.U32(offset + 4, kind);
        file.U32(offset + 12, fileOffset);
        file.F32(offset + 20, volume);
        file.U32(offset + 28, group);
        file.U32(offset + 32, audo);
        auto name = std::make_unique<std::string>();
        auto sound = new CSoundAsset();
        // Stored before the texts are read, so the failure path below finds this sound in the
        // table and frees it.
        assets[i] = sound;
        if (!file.Text(nameOffset, *name) || !file.Text(fileOffset, sound->file_name)) {
            ok = false;
            break;
        }
        names[i] = std::move(name);
        sound->gain = volume;
        sound->pitch = 1.0f;
        sound->audo_index = int32_t(audo);
        sound->audio_group = int32_t(group);
        sound->al_buffer = 0;
        SoundAsset_SetKind(*sound, int32_t(kind));
    }
    if (!ok) {
        DebugConsole.Output("Audio_Load() - bad SOND chunk\n");
        for (CSoundAsset* sound : assets) SoundAsset_Free(sound);
        return false;
    }
    for (CSoundAsset* sound : g_sound.audio.assets) SoundAsset_Free(sound);
    g_sound.audio.assets = std::move(assets);
    g_sound.audio.asset_names = std::move(names);
    return true;
}

// Attaches wave data to the sounds of one group without copying it: wave_data points into the
// container, so those bytes must stay in place for as long as the sounds use them.
bool Audio_WAVs(const uint8_t* chunk, size_t length, const uint8_t* base, size_t baseSize, int group) {
    VerboseConsole.Output("Audio_WAVs()\n");
    AudioBytes file{base, baseSize};
    uint32_t count;
    if (!AudioBytes::Table(chunk, length, count)) {
        DebugConsole.Output("Audio_WAVs() - bad AUDO chunk\n");
        return false;
    }
    AudioBytes table{chunk, length};
    // Every entry must hold its whole size inside the container before any is attached.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0, size = 0;
        table.U32(4 + size_t(i) * 4, offset);
        if (offset == 0) continue;
        // The size word is read first; the subtraction depends on that read having refused an
        // offset with fewer than four bytes behind it.
        if (!file.U32(offset, size) || baseSize - offset - 4 < size) {
            DebugConsole.Output("Audio_WAVs() - bad AUDO chunk\n");
            return false;
        }
    }
    bool noGroups = AudioGroup_Table().empty();
    for (CSoundAsset* sound : g_sound.audio.assets) {
        if (!sound) continue;
        // With no group table, sounds belong to group 0 whatever their entry says, so one
        // container can serve them.
        if (noGroups) sound->audio_group = 0;
        if (sound->audio_group != group) continue;
        // Cleared before the index is checked, so a sound whose entry is absent doesn't keep a
        // pointer from an earlier container.
        sound->wave_data = nullptr;
        if (sound->audo_index < 0 || uint32_t(sound->audo_index) >= count) continue;
        uint32_t offset = 0;
        table.U32(4 + size_t(sound->audo_index) * 4, offset);
        // Points at the entry's size word, with the data four bytes further on.
        if (offset != 0) sound->wave_data = base + offset;
    }
    return true;
}

// The source table has to be filled before the Ogg player makes its channels, because
// Ogg_MakeChannel copies the source name out of it. Both sides are given the same count, so a
// source index means the same in each.
void Audio_CreateSources(int count) {
    g_sound.audio.sources.assign(size_t(count), 0);
    alGenSources(count, g_sound.audio.sources.data());
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) DebugConsole.Output("Error creating audio sources %d\n", error);
    Audio_OggPlayer().Init(kOggThreadCount, count);
    g_sound.audio.max_voices = count;
    Audio_CheckError("Audio_CreateSources");
}

void Audio_Init(SoundHardware* backEnd) {
    g_sound.audio.back_end = backEnd;
    // Audio switched off also deselects the new system, so later checks of new_audio alone skip
    // the OpenAL work.
    if (g_sound.audio.audio_off) {
        g_sound.audio.new_audio = false;
        return;
    }
    if (!g_sound.audio.new_audio) return;
    if (!Audio_Listener()) Audio_CreateListener();
    Audio_CreateSources(kDefaultSourceCount);
    alDistanceModel(AL_INVERSE_DISTANCE);
    alListener3f(AL_POSITION, 0, 0, 0);
    // Three numbers for the direction faced, +z, then three for up, +y.
    const ALfloat orientation[6] = {0, 0, 1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    Audio_CheckError("Audio_Init");
}

// Lists the groups' sounds first, then prepares group 0 only; Audio_PrepareSound turns away sounds
// of other groups when a group table exists.
void audio_prepare_all() {
    if (!active_new()) return;
    AudioGroup_ListSounds();
    for (CSoundAsset* sound : g_sound.audio.assets) {
        if (sound) Audio_PrepareSound(sound, 0);
    }
}

// Picks one of four roads by the sound's kind: streamed sounds need nothing yet, decode_on_load
// sounds become a full PCM buffer, compressed ones only note where their bytes are, and the rest
// are uploaded as WAV. A sound without wave data is skipped, so the data must be attached first.
void Audio_PrepareSound(CSoundAsset* sound, int group) {
    if (g_sound.audio.audio_off || !sound || !sound->wave_data) return;
    if (AudioGroup_Table().empty()) {
        sound->audio_group = 0;
    } else if (sound->audio_group != group) {
        return;
    }
    if (sound->streamed) return;
    if (sound->decode_on_load) {
        sound->compressed_data = sound->WaveBytes();
        sound->compressed_size = sound->WaveSize();
        sound->al_buffer = DecompressOgg(sound);
        return;
    }
    if (sound->compressed) {
        sound->compressed_data = sound->WaveBytes();
        sound->compressed_size = sound->WaveSize();
        return;
    }
    // The chunk layout is checked before the bytes go to ALUT, which parses the file image by
    // itself.
    if (!wav_chunks_fit(sound->WaveBytes(), sound->WaveSize())) {
        DebugConsole.Output("Error loading sound %s: not a well-formed WAV file\n", sound->file_name.c_str());
        sound->al_buffer = 0;
        return;
    }
    // Reading the ALUT error resets it, so the value read after the upload belongs to this sound.
    alutGetError();
    ALuint buffer = alutCreateBufferFromFileImage(sound->WaveBytes(), ALsizei(sound->WaveSize()));
    ALenum alutError = alutGetError();
    bool alError = alGetError() != AL_NO_ERROR;
    if (alutError != ALUT_ERROR_NO_ERROR || alError || buffer == AL_NONE) {
        if (alutError != ALUT_ERROR_NO_ERROR) {
            DebugConsole.Output("Error loading sound %s: %s\n", sound->file_name.c_str(),
                                alutGetErrorString(alutError));
        }
        // ALUT may have made a buffer even though an error was seen; it is deleted here, as the
        // sound won't keep its name.
        if (buffer != AL_NONE && alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
        sound->al_buffer = 0;
        return;
    }
    sound->al_buffer = buffer;
    sound->peaks = wav_peaks(sound->WaveBytes(), sound->WaveSize(), kPeakBlockFrames);
}

// Maps an id to a table by range, with the asset table tried first: 200003 is entry 3 of
// play_queues and 300002 is entry 2 of streams. Voice ids give null. A stream marked destroyed
// also gives null, although it stays in its table until COggAudio::Tick frees it.
CSoundAsset* Audio_GetSound(int id) {
    if (id < 0 || id >= kSoundIdVoiceBase) return nullptr;
    auto in = [](const std::vector<CSoundAsset*>& table, int index) -> CSoundAsset* {
        return index >= 0 && size_t(index) < table.size() ? table[size_t(index)] : nullptr;
    };
    if (size_t(id) < g_sound.audio.assets.size()) return g_sound.audio.assets[size_t(id)];
    if (id >= kSoundIdStreamBase) {
        CSoundAsset* stream = in(g_sound.audio.streams, id - kSoundIdStreamBase);
        return stream && !stream->destroyed ? stream : nullptr;
    }
    if (id >= kSoundIdQueueBase) return in(g_sound.audio.play_queues, id - kSoundIdQueueBase);
    if (id >= kSoundIdBufferBase) return in(g_sound.audio.buffer_sounds, id - kSoundIdBufferBase);
    return nullptr;
}

void Audio_ReleaseSources() {
    Audio_ClearEmitterVoices();
    for (ALuint source : g_sound.audio.sources) {
        // Detaching the buffer first lets go of it, as OpenAL refuses to delete a buffer that a
        // source still uses.
        if (alIsSource(source)) alSourcei(source, AL_BUFFER, 0);
    }
    if (!g_sound.audio.sources.empty())
        alDeleteSources(ALsizei(g_sound.audio.sources.size()), g_sound.audio.sources.data());
    alGetError();
    g_sound.audio.sources.clear();
    for (CSoundAsset* queue : g_sound.audio.play_queues) {
        // The queues point at voices that the next loop deletes, so the links are cut first.
        if (queue) queue->queue_voice = nullptr;
    }
    for (CAudioVoice* voice : g_sound.audio.voices) delete voice;
    g_sound.audio.voices.clear();
    Audio_ReleaseMix();
}

void Audio_Shutdown() {
    if (g_sound.audio.new_audio) {
        if (!g_sound.audio.audio_off) audio_stop_all_direct(true);
        // The streaming threads stop their sources as they end, so they must be joined before
        // Audio_ReleaseSources deletes the pool.
        Audio_OggPlayer().Shutdown();
        Audio_CloseRecorders();
        AudioGroup_Destroy();
        Audio_ReleaseSources();
        g_sound.audio.max_voices = 0;
    }
    // The chunks' sounds and groups are read whichever system is selected.
    Audio_FreeTables();
}

void Audio_FreeTables() {
    Audio_CloseRecorders();
    AudioGroup_Destroy();
    // Emitters let go of their voices before the voices are deleted. After Audio_ReleaseSources
    // the voice table is already empty and the loop below does nothing.
    Audio_ClearEmitterVoices();
    for (CAudioVoice* voice : g_sound.audio.voices) delete voice;
    g_sound.audio.voices.clear();
    for (CAudioEmitter* emitter : g_sound.emitters.emitters) delete emitter;
    g_sound.emitters.emitters.clear();
    auto freeTable = [](std::vector<CSoundAsset*>& table) {
        for (CSoundAsset* sound : table) SoundAsset_Free(sound);
        table.clear();
    };
    freeTable(g_sound.audio.assets);
    freeTable(g_sound.audio.buffer_sounds);
    freeTable(g_sound.audio.play_queues);
    freeTable(g_sound.audio.streams);
    g_sound.audio.asset_names.clear();
}

int audio_system_direct() {
    return active_new() ? 1 : 0;
}

int audio_get_type_direct(int id) {
    if (g_sound.audio.audio_off) return -1;
    CSoundAsset* sound = Audio_GetSound(id);
    if (!sound) return -1;
    return sound->streamed ? 1 : 0;
}

// A voice id is first turned into the id of the sound it plays. Names exist only for assets, so an
// id past the name table gives the same "<undefined>" as an unknown one.
std::string audio_get_name_direct(int id) {
    const std::string undefined = "<undefined>";
    if (!active_new()) return undefined;
    if (id >= kSoundIdVoiceBase) {
        CAudioVoice* voice = Audio_GetVoice(id);
        if (!voice) return undefined;
        id = int(voice->sound_id);
    }
    if (id < 0 || size_t(id) >= g_sound.audio.asset_names.size() || !g_sound.audio.asset_names[size_t(id)])
        return undefined;
    return *g_sound.audio.asset_names[size_t(id)];
}

int audio_asset_count() {
    return int(g_sound.audio.asset_names.size());
}

const char* audio_asset_name(int index) {
    if (index < 0 || size_t(index) >= g_sound.audio.asset_names.size() ||
        !g_sound.audio.asset_names[size_t(index)]) {
        return nullptr;
    }
    return g_sound.audio.asset_names[size_t(index)]->c_str();
}

// The search runs to the end instead of stopping at a match, so of several assets with the same
// name the last one is found.
int audio_asset_find_by_name(const char* name) {
    int found = -1;
    if (!name) return found;
    for (size_t i = 0; i < g_sound.audio.asset_names.size(); ++i) {
        if (g_sound.audio.asset_names[i] && *g_sound.audio.asset_names[i] == name) found = int(i);
    }
    return found;
}

// For a voice id this asks whether the voice is playing; for lower ids, whether the asset table
// has a sound in that slot.
bool audio_exists_direct(int id) {
    if (g_sound.audio.audio_off) return false;
    if (id >= kSoundIdVoiceBase) return Audio_IsVoicePlaying(Audio_GetVoice(id));
    return id >= 0 && size_t(id) < g_sound.audio.assets.size() && g_sound.audio.assets[size_t(id)] != nullptr;
}

// Works the length out once, in seconds, and keeps it in the sound; a negative length means not
// yet known. Compressed sounds get it from the Ogg headers, others from the size of their OpenAL
// buffer.
double audio_sound_length_direct(int id) {
    if (!active_new()) return -1;
    CSoundAsset* sound = nullptr;
    if (id >= kSoundIdVoiceBase) {
        CAudioVoice* voice = Audio_GetVoice(id);
        if (voice) sound = Audio_GetSound(int(voice->sound_id));
    } else {
        sound = Audio_GetSound(id);
    }
    if (!sound) return -1;
    if (sound->length >= 0) return sound->length;
    if (sound->IsCompressedAudio()) {
        Audio_OggPlayer().ReadInfo(sound);
    } else if (sound->al_buffer != uint32_t(-1)) {
        alGetError();
        ALint size = 0, bits = 0, channels = 0, frequency = 0;
        alGetBufferi(sound->al_buffer, AL_SIZE, &size);
        alGetBufferi(sound->al_buffer, AL_BITS, &bits);
        alGetBufferi(sound->al_buffer, AL_CHANNELS, &channels);
        alGetBufferi(sound->al_buffer, AL_FREQUENCY, &frequency);
        // Zero channels, fewer than 8 bits or a zero frequency would make one of the divisions
        // below divide by 0.
        if (alGetError() != AL_NO_ERROR || channels <= 0 || bits < 8 || frequency <= 0) return -1;
        // 176400 bytes in 2 channels of 16 bits are 176400 / 2 / 2 = 44100 frames, which last 1
        // second at 44100 Hz.
        int frames = size / channels / (bits / 8);
        sound->length = float(frames) / float(frequency);
    }
    return sound->length;
}
