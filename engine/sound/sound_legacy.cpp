/*
 * Loads sounds from the game data or from files into CLegacySound records, gives them slots that
 * can hold a hardware sample, and plays them. Sound_Init builds the records, Wave_Init then
 * attaches their audio bytes, and Sound_Prepare makes slots for the preloaded ones; others get a
 * slot on first use through legacy_sound_get_slot. Functions such as sound_play_direct look up an
 * index and pass the file name and slot number to functions such as sound_slot_play, which drive
 * the hardware. The state lives in g_sound.legacy, where sounds and names run in parallel and a
 * null sound marks an empty index.
 */
#include "engine/sound/sound_legacy.h"

#include <strings.h>
#include <cstring>
#include <memory>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/play_trace.h"
#include "engine/io/load_save.h"
#include "engine/sound/audio_chunk_bytes.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_hardware.h"
#include "engine/sound/sound_state.h"

namespace {

constexpr size_t kSoundLegacySondEntrySize = 36;

// The index starts at the table size, which stands for no free entry, and drops to the first
// unused one if there is one. Callers keep the number and not a reference, because emplace_back
// may move the table.
int new_slot(int kind) {
    size_t index = g_sound.legacy.slots.size();
    for (size_t i = 0; i < g_sound.legacy.slots.size(); ++i) {
        if (!g_sound.legacy.slots[i].in_use) {
            index = i;
            break;
        }
    }
    if (index == g_sound.legacy.slots.size()) g_sound.legacy.slots.emplace_back();
    // Kind 3 is stored as 1, so music_slot answers true for both.
    g_sound.legacy.slots[index] = SoundSlot{true, kind == 3 ? 1 : kind, nullptr};
    return int(index);
}

// Leaves wave_data, wave_size and audo_index alone; Sound_Init and Wave_Init fill those from the
// chunks.
void reset_record(CLegacySound& sound) {
    sound.extension.clear();
    sound.file_name.clear();
    sound.loaded_file.clear();
    sound.has_loaded_file = false;
    sound.kind = -1;
    sound.volume = 1.0;
    sound.pan = 0.0;
    sound.effects = 0;
    sound.preload = true;
    sound.slot = -1;
}

// Ignores case, so Theme.MP3 ends with .mp3. The size test comes first because a text shorter than
// the ending would put the start pointer before its buffer.
bool EndsWith(const std::string& text, const char* ending) {
    size_t n = std::strlen(ending);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, ending) == 0;
}

// Tries the save files first and the bundle second, so a saved file hides a bundled one of the
// same name. The record is reset before anything can fail, so a failed load leaves kind at -1 with
// no extension, which legacy_sound_prepare turns down.
bool LoadFromFile(CLegacySound& sound, const char* fileName, int kind, bool preload) {
    reset_record(sound);
    if (!fileName) return false;
    size_t size = 0;
    void* bytes = SaveFile_Load(fileName, &size);
    if (!bytes) bytes = BundleFile_Load(fileName, &size);
    if (!bytes) return false;
    std::string name = fileName;
    // The name music/theme.mp3 gives the file name theme.mp3 and the extension .mp3. The dot is
    // sought in the last path part, so v1.2/theme has no extension.
    size_t cut = name.find_last_of("/\\");
    std::string part = cut == std::string::npos ? name : name.substr(cut + 1);
    size_t dot = part.find_last_of('.');
    sound.extension = dot == std::string::npos ? "" : part.substr(dot);
    sound.file_name = part;
    auto data = static_cast<const uint8_t*>(bytes);
    sound.loaded_file.assign(data, data + size);
    sound.has_loaded_file = true;
    MemFree(bytes);
    sound.kind = kind;
    sound.preload = preload;
    // Comes last because preparing reads the kind, the extension and the loaded bytes.
    if (preload) legacy_sound_prepare(&sound);
    return true;
}

// Gives null for a number out of range, for an unused slot and for a slot without a sample.
SoundHardwareSample* slot_sample(int slot) {
    return slot >= 0 && size_t(slot) < g_sound.legacy.slots.size() &&
                   g_sound.legacy.slots[size_t(slot)].in_use
               ? g_sound.legacy.slots[size_t(slot)].sample
               : nullptr;
}

bool music_slot(int slot) {
    return slot >= 0 && size_t(slot) < g_sound.legacy.slots.size() &&
           g_sound.legacy.slots[size_t(slot)].kind == 1;
}

}  // namespace

std::vector<SoundSlot>& LegacySound_Slots() {
    return g_sound.legacy.slots;
}

void LegacySound_FreeSlots() {
    SoundHardware* hardware = SoundHardware_Get();
    for (SoundSlot& slot : g_sound.legacy.slots) {
        if (slot.sample && hardware) hardware->Free(slot.sample);
        slot.sample = nullptr;
    }
    g_sound.legacy.slots.clear();
    // The old numbers would now be out of range, or name another sound's slot once the table
    // refills. With -1 the next legacy_sound_get_slot prepares the sound again.
    for (CLegacySound* sound : g_sound.legacy.sounds) {
        if (sound) sound->slot = -1;
    }
}

// The chunk holds a count followed by one offset per sound, measured from base. A table that is
// turned down leaves the present sounds in place, while a bad entry further on empties the whole
// list.
bool Sound_Init(const uint8_t* chunk, size_t length, const uint8_t* base, size_t baseSize) {
    VerboseConsole.Output("Sound_Init()\n");
    uint32_t count;
    if (!AudioBytes::Table(chunk, length, count)) return false;
    AudioBytes table{chunk, length};
    AudioBytes file{base, baseSize};
    sound_free_all();
    g_sound.legacy.sounds.assign(count, nullptr);
    g_sound.legacy.names.assign(count, std::string());
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        // The offsets follow the 4-byte count, so the one for sound 2 is at byte 4 + 2 * 4 = 12.
        table.U32(4 + size_t(i) * 4, offset);
        // The index stays taken by a null record, so later sounds keep their numbers.
        if (offset == 0) continue;
        // The first test keeps the unsigned subtraction from wrapping. With baseSize 100, offset
        // 64 leaves exactly 36 bytes and passes, while 65 leaves 35 and fails.
        if (offset > baseSize || baseSize - offset < kSoundLegacySondEntrySize) {
            DebugConsole.Output("Sound_Init() - bad SOND chunk\n");
            sound_free_all();
            return false;
        }
        uint32_t nameOffset = 0, kind = 0, extOffset = 0, fileOffset = 0, effects = 0, preload = 0, audo = 0;
        float volume = 1, pan = 0;
        file.U32(offset, nameOffset);
        file.U32(offset + 4, kind);
        file.U32(offset + 8, extOffset);
        file.U32(offset + 12, fileOffset);
        file.U32(offset + 16, effects);
        file.F32(offset + 20, volume);
        file.F32(offset + 24, pan);
        file.U32(offset + 28, preload);
        file.U32(offset + 32, audo);
        auto sound = new CLegacySound();
        reset_record(*sound);
        // Stored before the texts are read, so sound_free_all also deletes this record when one of
        // them is bad.
        g_sound.legacy.sounds[i] = sound;
        if (!file.Text(nameOffset, g_sound.legacy.names[i]) || !file.Text(extOffset, sound->extension) ||
            !file.Text(fileOffset, sound->file_name)) {
            DebugConsole.Output("Sound_Init() - bad SOND chunk\n");
            sound_free_all();
            return false;
        }
        sound->kind = int32_t(kind);
        sound->effects = int32_t(effects);
        sound->volume = volume;
        sound->pan = pan;
        sound->preload = preload != 0;
        sound->audo_index = int32_t(audo);
    }
    return true;
}

// Needs the records of Sound_Init, which supply audo_index. The sounds point into base without
// copying it, so base must stay in memory for as long as they may be prepared.
bool Wave_Init(const uint8_t* chunk, size_t length, const uint8_t* base, size_t baseSize) {
    VerboseConsole.Output("Wave_Init()\n");
    uint32_t count;
    if (!AudioBytes::Table(chunk, length, count)) return false;
    AudioBytes table{chunk, length};
    AudioBytes file{base, baseSize};
    for (CLegacySound* sound : g_sound.legacy.sounds) {
        if (!sound) continue;
        // Cleared first, so a sound skipped below keeps no pointer into an earlier container.
        sound->wave_data = nullptr;
        sound->wave_size = 0;
        if (sound->audo_index < 0 || uint32_t(sound->audo_index) >= count) continue;
        uint32_t offset = 0, size = 0;
        table.U32(4 + size_t(sound->audo_index) * 4, offset);
        // An entry whose size runs past the container is left without data.
        if (offset == 0 || !file.U32(offset, size) || baseSize - offset - 4 < size) continue;
        // The pointer keeps the address of the size word, so the audio itself starts at wave_data
        // + 4. With baseSize 1000 and offset 900, 96 bytes are left after that word: a size of 96
        // is taken and 97 is not.
        sound->wave_data = base + offset;
        sound->wave_size = size;
    }
    return true;
}

bool Sound_Prepare() {
    for (CLegacySound* sound : g_sound.legacy.sounds) {
        if (sound && sound->preload) legacy_sound_prepare(sound);
    }
    return true;
}

void sound_reset() {
    g_sound.legacy.sounds.clear();
    g_sound.legacy.names.clear();
}

// The records are owned by the list through raw pointers, so they are deleted before sound_reset
// drops the pointers.
void sound_free_all() {
    for (CLegacySound* sound : g_sound.legacy.sounds) delete sound;
    sound_reset();
}

int sound_count() {
    return int(g_sound.legacy.sounds.size());
}

CLegacySound* Sound_Get(int index) {
    return index >= 0 && size_t(index) < g_sound.legacy.sounds.size() ? g_sound.legacy.sounds[size_t(index)]
                                                                      : nullptr;
}

bool sound_exists_direct(int index) {
    return Sound_Get(index) != nullptr;
}

// The two lists have the same length, so an index that Sound_Get accepts is valid in names too.
std::string sound_get_name_direct(int index) {
    return Sound_Get(index) ? g_sound.legacy.names[size_t(index)] : "<undefined>";
}

// Compares with case and returns the first of several equal names. Empty indexes are passed over,
// so the blank name of a deleted sound cannot match an empty query.
int sound_find_by_name(const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < g_sound.legacy.sounds.size(); ++i) {
        if (g_sound.legacy.sounds[i] && g_sound.legacy.names[i] == name) return int(i);
    }
    return -1;
}

// Appends to both lists, so a new sound takes the last index and holes left by sound_delete_direct
// are not refilled.
int sound_add_direct(const char* fileName, int kind, bool preload) {
    auto sound = new CLegacySound();
    g_sound.legacy.sounds.push_back(sound);
    g_sound.legacy.names.emplace_back(fileName ? fileName : "");
    if (!LoadFromFile(*sound, fileName, kind, preload)) return -1;
    return int(g_sound.legacy.sounds.size()) - 1;
}

// The record is exchanged for a new one, while the index and its entry in names stay as they were.
bool sound_replace_direct(int index, const char* fileName, int kind, bool preload) {
    if (index < 0 || size_t(index) >= g_sound.legacy.sounds.size()) return false;
    delete g_sound.legacy.sounds[size_t(index)];
    auto sound = new CLegacySound();
    g_sound.legacy.sounds[size_t(index)] = sound;
    return LoadFromFile(*sound, fileName, kind, preload);
}

// The index is set to null and not erased, since erasing would renumber the sounds after it.
bool sound_delete_direct(int index) {
    if (index < 0 || size_t(index) >= g_sound.legacy.sounds.size()) return false;
    delete g_sound.legacy.sounds[size_t(index)];
    g_sound.legacy.sounds[size_t(index)] = nullptr;
    g_sound.legacy.names[size_t(index)].clear();
    return true;
}

int legacy_sound_prepare(CLegacySound* sound) {
    if (!sound) return -1;
    SoundHardware* hardware = SoundHardware_Get();
    int slot = -1;
    // Searching backwards from position 0 tests a prefix, so the extension must begin with .mp3 in
    // lower case. Kind 0 skips this branch and has its .mp3 bytes loaded as a sample.
    if (sound->kind != 0 && sound->extension.rfind(".mp3", 0) == 0) {
        slot = new_slot(sound->kind);
    } else if (sound->kind >= 0 && sound->kind != 3) {
        if (!sound->has_loaded_file && !sound->wave_data) return -1;
        slot = new_slot(sound->kind);
        // Kind 1 gets a slot without a sample, and so does any sound here when there is no
        // hardware.
        if (sound->kind != 1 && hardware) {
            // A file loaded at run time wins over the chunk data, where the size word is stepped
            // over.
            SoundHardwareSample* sample =
                sound->has_loaded_file ? hardware->Load(sound->loaded_file.data(), sound->loaded_file.size())
                                       : hardware->Load(sound->wave_data + 4, sound->wave_size);
            g_sound.legacy.slots[size_t(slot)].sample = sample;
        }
    } else if (sound->kind == 3) {
        slot = new_slot(3);
    }
    if (slot < 0) return -1;
    sound->slot = slot;
    if (hardware) hardware->SetVolume(g_sound.legacy.slots[size_t(slot)].sample, float(sound->volume), 0);
    return slot;
}

// Prepares the sound on first use. When that fails the slot stays -1, so the next call tries
// again.
int legacy_sound_get_slot(CLegacySound* sound) {
    if (!sound) return -1;
    if (sound->slot < 0) legacy_sound_prepare(sound);
    return sound->slot;
}

// Clears the sound's own slot number, which makes the next legacy_sound_get_slot prepare it anew.
void legacy_sound_discard(CLegacySound* sound) {
    if (sound) sound->slot = -1;
}

// The file name decides first: .mp3 and MIDI files are started by name and the slot goes unused.
// Other sounds play the slot's sample, and a slot of -1 starts nothing.
void sound_slot_play(const char* fileName, int slot, bool loop) {
    SoundHardware* hardware = SoundHardware_Get();
    if (Audio_IsOff() || !hardware) return;
    std::string name = fileName ? fileName : "";
    if (EndsWith(name, ".mp3")) {
        hardware->PlayMP3(name.c_str(), loop);
    } else if (EndsWith(name, ".mid") || EndsWith(name, ".midi")) {
        hardware->PlayMIDI(name.c_str(), loop);
    } else if (slot >= 0 && size_t(slot) < g_sound.legacy.slots.size()) {
        hardware->Play(g_sound.legacy.slots[size_t(slot)].sample, loop);
    }
}

// Music is stopped when the name equals the one the hardware reports, case included; otherwise the
// slot's sample is stopped. Without the test for an empty music name, a sound with no file name
// would match while no music is named.
void sound_slot_stop(const char* fileName, int slot) {
    SoundHardware* hardware = SoundHardware_Get();
    if (Audio_IsOff() || !hardware) return;
    if (fileName && !hardware->MusicName().empty() && hardware->MusicName() == fileName) {
        hardware->StopMusic();
    } else {
        hardware->Stop(slot_sample(slot));
    }
}

bool sound_slot_is_playing(const char* fileName, int slot) {
    SoundHardware* hardware = SoundHardware_Get();
    if (Audio_IsOff() || !hardware) return false;
    if (fileName && !hardware->MusicName().empty() && hardware->MusicName() == fileName) {
        return hardware->PlayingMP3();
    }
    return hardware->Playing(slot_sample(slot));
}

// A music slot is faded by passing a null sample, as it has none of its own. A slot that is
// neither music nor holds a sample is left alone.
void sound_slot_fade(int slot, double volume, int milliseconds) {
    SoundHardware* hardware = SoundHardware_Get();
    if (Audio_IsOff() || !hardware) return;
    if (music_slot(slot)) {
        hardware->SetVolume(nullptr, float(volume), milliseconds);
    } else if (SoundHardwareSample* sample = slot_sample(slot)) {
        hardware->SetVolume(sample, float(volume), milliseconds);
    }
}

void sound_global_volume_direct(double volume) {
    SoundHardware* hardware = SoundHardware_Get();
    if (Audio_IsOff() || !hardware) return;
    hardware->SetMasterVolume(float(volume));
}

namespace {
// The legacy guard and the look-up every legacy row shares: null (after the report for a missing
// sound) when the row stops here.
CLegacySound* legacy_row_sound(int index) {
    if (Audio_IsOff() || Audio_NewSystemSelected()) return nullptr;
    CLegacySound* sound = Sound_Get(index);
    if (!sound) ShowRuntimeError("Sound does not exist.", false);
    return sound;
}
}  // namespace

void sound_play_direct(int index, bool loop) {
    CLegacySound* sound = legacy_row_sound(index);
    if (!sound) return;
    int slot = legacy_sound_get_slot(sound);
    play_trace_sound_started(index, true);
    sound_slot_play(sound->file_name.c_str(), slot, loop);
    // Applied after the start, so a level left by sound_fade_direct gives way to the stored
    // volume.
    sound_slot_fade(slot, sound->volume, 1);
}

void sound_stop_direct(int index) {
    if (Audio_NewSystemSelected() || Audio_IsOff()) return;
    CLegacySound* sound = Sound_Get(index);
    if (!sound) {
        ShowRuntimeError("Sound does not exist.", false);
        return;
    }
    // Reads the slot as it stands, so stopping does not prepare a sound the way playing does.
    sound_slot_stop(sound->file_name.c_str(), sound->slot);
}

void sound_stop_all_direct() {
    if (Audio_NewSystemSelected() || Audio_IsOff()) return;
    SoundHardware* hardware = SoundHardware_Get();
    if (!hardware) return;
    for (const SoundSlot& slot : g_sound.legacy.slots)
        if (slot.sample) hardware->Stop(slot.sample);
    // Music slots hold no sample and are passed over by the loop, so the music needs its own stop.
    hardware->StopMusic();
}

// A missing or unprepared sound counts as not playing, and no error is shown.
bool sound_isplaying_direct(int index) {
    if (Audio_NewSystemSelected() || Audio_IsOff()) return false;
    CLegacySound* sound = Sound_Get(index);
    return sound && sound->slot >= 0 && sound_slot_is_playing(sound->file_name.c_str(), sound->slot);
}

void sound_volume_direct(int index, double volume) {
    CLegacySound* sound = legacy_row_sound(index);
    if (!sound) return;
    sound->volume = volume;
    sound_slot_fade(legacy_sound_get_slot(sound), volume, 1);
}

// A fade leaves the stored volume alone: the next play starts at the volume set last.
void sound_fade_direct(int index, double volume, int milliseconds) {
    CLegacySound* sound = legacy_row_sound(index);
    if (!sound) return;
    sound_slot_fade(legacy_sound_get_slot(sound), volume, milliseconds);
}

void sound_touch_direct(int index) {
    if (CLegacySound* sound = legacy_row_sound(index)) legacy_sound_get_slot(sound);
}

// Tests Audio_IsOff alone, so unlike sound_touch_direct it prepares the slot even while the new
// system is selected.
void sound_3d_touch_direct(int index) {
    if (Audio_IsOff()) return;
    CLegacySound* sound = Sound_Get(index);
    if (!sound) {
        ShowRuntimeError("Sound does not exist.", false);
        return;
    }
    legacy_sound_get_slot(sound);
}
