/*
 * Keeps the table of audio groups and moves each one through unloaded, loading, loaded and
 * unloading. AudioGroup_Load builds the table and AudioGroup_ListSounds then assigns the sounds,
 * which must happen before a group can load, since one with no sounds is refused. A load reads the
 * group's file and starts a thread that prepares its sounds; AudioGroup_Tick notices when that
 * thread is done, and also completes an unload once the group is silent. The mutex term_mutex
 * guards the progress fields shared with the thread, while the state itself is changed outside it.
 */
#include "engine/sound/audio_group.h"

#include <AL/al.h>

#include <cstdio>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/io/load_save.h"
#include "engine/sound/audio_chunk_bytes.h"
#include "engine/sound/audio_hooks.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/audio_voice.h"
#include "engine/sound/sound_state.h"

namespace {

const char* state_name(int32_t state) {
    static const char* const kNames[4] = {"Unloaded", "Loading...", "Loaded", "Unloading..."};
    return state >= 0 && state < 4 ? kNames[state] : "?";
}

// Logs real changes only; setting the current state again is silent.
void set_state(CAudioGroup* group, int32_t state) {
    if (group->state == state) return;
    group->state = state;
    DebugConsole.Output("Audio group %d -> %s\n", group->index, state_name(state));
}

CAudioGroup* Group(int index) {
    if (index < 0 || size_t(index) >= g_sound.audio_groups.size()) return nullptr;
    return g_sound.audio_groups[size_t(index)];
}

// Waits for the loader thread if there is one; a group that never loaded, or was already joined,
// passes straight through.
void join_loader(CAudioGroup* group) {
    if (group->loader.joinable()) group->loader.join();
}

}  // namespace

std::vector<CAudioGroup*>& AudioGroup_Table() {
    return g_sound.audio_groups;
}

bool AudioGroup_Load(const uint8_t* chunk, size_t length, const uint8_t* base, size_t baseSize) {
    VerboseConsole.Output("AudioGroup_Load()\n");
    uint32_t count;
    // Table also checks that count offsets fit in the chunk, so the reads in the loop below stay
    // within it.
    if (!AudioBytes::Table(chunk, length, count)) {
        DebugConsole.Output("AudioGroup_Load() - bad AGRP chunk\n");
        return false;
    }
    AudioBytes table{chunk, length};
    AudioBytes file{base, baseSize};
    std::vector<std::string> names(count);
    std::vector<bool> named(count, false);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0, nameOffset = 0;
        // Offsets follow the 4-byte count, so entry 2 is read at byte 12 of the chunk.
        table.U32(4 + size_t(i) * 4, offset);
        // An offset of 0 marks a group without a name; it still gets a record, so later groups
        // keep their index.
        if (offset == 0) continue;
        if (!file.U32(offset, nameOffset) || !file.Text(nameOffset, names[i])) {
            DebugConsole.Output("AudioGroup_Load() - bad AGRP chunk\n");
            return false;
        }
        named[i] = true;
    }
    // The old table goes only after every name has been read, so a bad chunk leaves the current
    // groups untouched.
    AudioGroup_Destroy();
    for (uint32_t i = 0; i < count; ++i) {
        auto group = new CAudioGroup();
        group->index = int32_t(i);
        group->name = names[i];
        group->has_name = named[i];
        g_sound.audio_groups.push_back(group);
    }
    return true;
}

// Rebuilds the lists from the asset table in two passes: the first counts each group's sounds, the
// second fills the lists up to that count. Sounds with an unknown group index are left out.
void AudioGroup_ListSounds() {
    if (g_sound.audio_groups.empty()) return;
    auto& assets = Audio_State().assets;
    for (CAudioGroup* group : g_sound.audio_groups) {
        group->sound_count = 0;
        group->listed_count = 0;
        group->sounds.clear();
    }
    for (CSoundAsset* sound : assets) {
        if (CAudioGroup* group = sound ? Group(sound->audio_group) : nullptr) group->sound_count++;
    }
    for (CSoundAsset* sound : assets) {
        CAudioGroup* group = sound ? Group(sound->audio_group) : nullptr;
        if (!group || group->listed_count >= group->sound_count) continue;
        group->sounds.push_back(sound);
        group->listed_count++;
    }
}

bool AudioGroup_IsLoaded(int group) {
    // Group 0 counts as loaded without looking at the table; load and unload refuse it.
    if (group == 0) return true;
    CAudioGroup* record = Group(group);
    return record && record->state == kAudioGroupLoaded;
}

bool Audio_GroupIsSilent(int group) {
    for (CAudioVoice* voice : Audio_State().voices) {
        if (!voice->active) continue;
        CSoundAsset* sound = Audio_GetSound(int(voice->sound_id));
        if (sound && sound->audio_group == group) return false;
    }
    return true;
}

// Body of the loader thread. It publishes progress after each sound and clears loader_running as
// its last act, which AudioGroup_Tick takes as the signal to join.
void Audio_LoadGroupSounds(int index) {
    CAudioGroup* group = Group(index);
    if (!group) return;
    for (CSoundAsset* sound : Audio_State().assets) {
        if (!sound || sound->audio_group != index) continue;
        Audio_PrepareSound(sound, index);
        // Taken after Audio_PrepareSound, so a progress query doesn't wait while a sound is being
        // prepared.
        std::lock_guard<std::mutex> lock(group->term_mutex);
        group->prepared_count++;
        // Whole percent, rounded down: 3 of 8 sounds gives 300 / 8 = 37.
        group->progress = group->sound_count > 0 ? group->prepared_count * 100 / group->sound_count : 100;
    }
    std::lock_guard<std::mutex> lock(group->term_mutex);
    group->loader_running = false;
}

bool audio_group_load_direct(int index) {
    if (index <= 0) return false;
    CAudioGroup* group = Group(index);
    // Only an unloaded group may start, so a second call during loading returns false.
    if (!group || group->sound_count == 0 || group->state != kAudioGroupUnloaded) return false;
    char name[128];
    std::snprintf(name, sizeof(name), "audiogroup%d.dat", index);
    size_t size = 0;
    auto data = static_cast<uint8_t*>(BundleFile_Load(name, &size));
    if (!data) {
        DebugConsole.Output("Failed to load %s\n", name);
        return false;
    }
    uint32_t chunkLength = 0;
    AudioBytes file{data, size};
    // The file needs a 16-byte head: the tag at byte 8, the payload length at 12, the payload from
    // 16. Testing size < 16 first keeps the comparison in bounds and size - 16 from wrapping.
    if (size < 16 || std::memcmp(data + 8, "AUDO", 4) != 0 || !file.U32(12, chunkLength) ||
        chunkLength == 0 || chunkLength > size - 16) {
        DebugConsole.Output("Format error loading %s\n", name);
        MemFree(data);
        return false;
    }
    if (!Audio_WAVs(data + 16, chunkLength, data, size, index)) {
        DebugConsole.Output("Format error loading %s\n", name);
        MemFree(data);
        return false;
    }
    if (group->file_data) MemFree(group->file_data);
    // The group now owns the bytes; they stay until the unload completes, the next load replaces
    // them or the table is destroyed.
    group->file_data = data;
    group->file_size = size;
    set_state(group, kAudioGroupLoading);
    // Assigning to a std::thread that is still joinable ends the program, so an earlier thread is
    // joined first.
    join_loader(group);
    {
        std::lock_guard<std::mutex> lock(group->term_mutex);
        group->prepared_count = 0;
        group->progress = 0;
        // Set before the thread starts; otherwise AudioGroup_Tick could see false and report the
        // group loaded too early.
        group->loader_running = true;
    }
    group->loader_made = true;
    group->loader = std::thread(Audio_LoadGroupSounds, index);
    return true;
}

// Only begins the unload: voices are told to stop here, and AudioGroup_Tick frees the data once
// none is active.
bool audio_group_unload_direct(int index) {
    if (index <= 0) return false;
    CAudioGroup* group = Group(index);
    if (!group || group->state != kAudioGroupLoaded) return false;
    set_state(group, kAudioGroupUnloading);
    audio_group_stop_all_direct(index);
    return true;
}

bool audio_group_is_loaded_direct(int index) {
    return AudioGroup_IsLoaded(index);
}

int audio_group_load_progress_direct(int index) {
    if (index == 0) return 100;
    CAudioGroup* group = Group(index);
    if (!group) return 0;
    if (group->state == kAudioGroupLoaded) return 100;
    // This can reach 100 before AudioGroup_IsLoaded turns true, as the state changes only in the
    // next AudioGroup_Tick.
    if (group->state == kAudioGroupLoading && group->loader_made) {
        std::lock_guard<std::mutex> lock(group->term_mutex);
        return group->progress;
    }
    return 0;
}

std::string audio_group_name_direct(int index) {
    CAudioGroup* group = Group(index);
    if (!group) return "<undefined>";
    return group->name;
}

void audio_group_stop_all_direct(int index) {
    for (CAudioVoice* voice : Audio_State().voices) {
        if (!voice->active) continue;
        CSoundAsset* sound = Audio_GetSound(int(voice->sound_id));
        if (sound && sound->audio_group == index) Audio_StopVoice(voice, false);
    }
}

void audio_group_set_gain_direct(int index, float gain, int milliseconds) {
    auto& assets = Audio_State().assets;
    // The asset's position in the table is the sound id passed on.
    for (size_t i = 0; i < assets.size(); ++i) {
        if (assets[i] && assets[i]->audio_group == index) audio_sound_gain_direct(int(i), gain, milliseconds);
    }
}

void AudioGroup_Tick() {
    // Starts at 1 because group 0 is never loaded or unloaded here.
    for (size_t i = 1; i < g_sound.audio_groups.size(); ++i) {
        CAudioGroup* group = g_sound.audio_groups[i];
        if (!group) continue;
        if (group->state == kAudioGroupUnloading) {
            // OpenAL won't delete a buffer still attached to a source, so the group waits, tick
            // after tick, until no active voice uses its sounds.
            if (!Audio_GroupIsSilent(int(i))) continue;
            for (CSoundAsset* sound : group->sounds) {
                if (sound->al_buffer != 0 && sound->al_buffer != uint32_t(-1) &&
                    alIsBuffer(sound->al_buffer)) {
                    alDeleteBuffers(1, &sound->al_buffer);
                }
                // The value -1 marks a sound without a buffer, and the data pointers are cleared
                // before the file bytes are freed.
                sound->al_buffer = uint32_t(-1);
                sound->wave_data = nullptr;
                sound->compressed_data = nullptr;
                sound->compressed_size = 0;
            }
            MemFree(group->file_data);
            group->file_data = nullptr;
            group->file_size = 0;
            set_state(group, kAudioGroupUnloaded);
        } else if (group->state == kAudioGroupLoading && group->loader_made) {
            bool running;
            {
                // Held just long enough to copy the flag; the join comes after the lock is
                // released, as the thread takes the same mutex.
                std::lock_guard<std::mutex> lock(group->term_mutex);
                running = group->loader_running;
            }
            if (running) continue;
            join_loader(group);
            // Set before the event is posted, so the group already counts as loaded when the event
            // is handled.
            set_state(group, kAudioGroupLoaded);
            AudioAsyncField fields[2] = {{"type", 0, "audiogroup_load"}, {"group_id", double(i), nullptr}};
            Audio_PostAsync(72, fields, 2);
        }
    }
}

void AudioGroup_Destroy() {
    for (CAudioGroup* group : g_sound.audio_groups) {
        // The thread works on the record, so it must end before the data and the record are freed.
        join_loader(group);
        if (group->file_data) MemFree(group->file_data);
        delete group;
    }
    g_sound.audio_groups.clear();
}
