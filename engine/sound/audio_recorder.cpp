/*
 * Captures microphone audio through OpenAL and passes it on as asynchronous events. Enumeration
 * fills a list of device names, and starting by a position in that list opens the device and
 * returns a recorder slot, which is a separate number that stopping takes. The poll step then
 * drains each running device into a fresh byte buffer and posts it. Slots are nulled rather than
 * erased, so the other recorders keep their numbers until the final close clears the list.
 */
#include "engine/sound/audio_recorder.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstring>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/consoles.h"
#include "engine/sound/audio_hooks.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_state.h"
#include "engine/support/ds_tables.h"

namespace {

// The room OpenAL keeps for samples not yet fetched: 32000 samples at 16000 Hz is two seconds, so
// polling has to come round more often than that.
constexpr ALCsizei kCaptureSamples = 32000;

// The slot must hold a recorder. It stays in the list as null, ready for reuse by the next start.
void free_recorder(size_t index) {
    CAudioRecorder* recorder = g_sound.recorders.recorders[index];
    if (recorder->device) {
        alcCaptureStop(recorder->device);
        alcCaptureCloseDevice(recorder->device);
    }
    delete recorder;
    g_sound.recorders.recorders[index] = nullptr;
}

}  // namespace

std::vector<std::string>& Audio_RecorderNames() {
    return g_sound.recorders.names;
}

int audio_recorder_enumerate() {
    g_sound.recorders.names.clear();
    // With a null device OpenAL returns the names one after another, each ended by a zero byte,
    // and an empty name ends the list.
    const ALCchar* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    while (list && *list) {
        g_sound.recorders.names.emplace_back(list);
        // Steps over the name and its zero byte: for "Mic" that is 4 bytes, landing on the next
        // name or on the final zero.
        list += std::strlen(list) + 1;
    }
    return int(g_sound.recorders.names.size());
}

int audio_get_recorder_info_direct(int index) {
    if (Audio_IsOff()) return -1;
    int count = int(g_sound.recorders.names.size());
    if (index < 0 || index > count) {
        DebugConsole.Output("audio_get_recorder_info: device %d not available\n", index);
        return -1;
    }
    if (index == count) {
        DebugConsole.Output("audio_get_recorder_info: device %d no longer attached\n", index);
        return -1;
    }
    const DsPair pairs[5] = {{"name", 0, g_sound.recorders.names[size_t(index)].c_str()},
                             {"index", double(index), nullptr},
                             {"data_format", 4, nullptr},
                             {"sample_rate", double(kAudioRecordRate), nullptr},
                             {"channels", 0, nullptr}};
    return ds_map_from_pairs(pairs, 5);
}

// Returns the recorder slot, not the device index: if device 2 is the first one started, it gets
// recorder 0. Failures give -1.
int audio_start_recording_direct(int index) {
    if (Audio_IsOff()) return -1;
    int count = int(g_sound.recorders.names.size());
    if (index < 0 || index > count) {
        DebugConsole.Output("audio_start_recording: device %d out of range\n", index);
        return -1;
    }
    if (index == count) {
        DebugConsole.Output("audio_start_recording: device %d not available\n", index);
        return -1;
    }
    const std::string& name = g_sound.recorders.names[size_t(index)];
    CAudioRecorder* recorder = nullptr;
    // Matched by name, because a new enumeration can put the same device at another index.
    for (CAudioRecorder* r : g_sound.recorders.recorders) {
        if (r && r->device_name == name) recorder = r;
    }
    if (!recorder) {
        size_t slot = g_sound.recorders.recorders.size();
        for (size_t i = 0; i < g_sound.recorders.recorders.size(); ++i) {
            if (!g_sound.recorders.recorders[i]) {
                slot = i;
                break;
            }
        }
        // The slot is added before the device is opened. If opening fails it stays null, and a
        // later start takes it.
        if (slot == g_sound.recorders.recorders.size()) g_sound.recorders.recorders.push_back(nullptr);
        ALCdevice* device =
            alcCaptureOpenDevice(name.c_str(), kAudioRecordRate, AL_FORMAT_MONO16, kCaptureSamples);
        Audio_CheckError("alcCaptureOpenDevice");
        if (!device) {
            DebugConsole.Output("audio_start_recording : Unable to open recording device '%s'\n",
                                name.c_str());
            return -1;
        }
        recorder = new CAudioRecorder();
        recorder->device = device;
        recorder->device_name = name;
        g_sound.recorders.recorders[slot] = recorder;
    } else if (recorder->recording) {
        DebugConsole.Output("audio_start_recording: device %d already recording\n", index);
        return -1;
    }
    alcCaptureStart(recorder->device);
    Audio_CheckError("alcCaptureStart");
    recorder->recording = true;
    for (size_t i = 0; i < g_sound.recorders.recorders.size(); ++i) {
        if (g_sound.recorders.recorders[i] == recorder) return int(i);
    }
    DebugConsole.Output("audio_start_recording: error finding recording device\n");
    return -1;
}

// Takes the slot returned by the start call. The device is closed as well as stopped, so samples
// not yet polled are dropped and a new start opens it again.
int audio_stop_recording_direct(int index) {
    if (index >= 0 && size_t(index) < g_sound.recorders.recorders.size() &&
        g_sound.recorders.recorders[size_t(index)] && g_sound.recorders.recorders[size_t(index)]->recording) {
        free_recorder(size_t(index));
        return 0;
    }
    DebugConsole.Output("audio_stop_recording : recorder %d is not currently recording\n", index);
    return -1;
}

void Audio_PollRecorders() {
    for (size_t i = 0; i < g_sound.recorders.recorders.size(); ++i) {
        CAudioRecorder* recorder = g_sound.recorders.recorders[i];
        if (!recorder || !recorder->recording) continue;
        ALCint available = 0;
        alcGetIntegerv(recorder->device, ALC_CAPTURE_SAMPLES, 1, &available);
        // At 16000 Hz, 1600 samples are exactly 0.1 s and still wait; 1601 go out. This keeps the
        // events from carrying tiny pieces.
        if (available <= 0 || double(available) / kAudioRecordRate <= 0.1) continue;
        // Each mono sample takes two bytes, so 1601 samples need a buffer of 3202 bytes.
        int handle = buffer_new(available * 2, BUFFER_FAST, 1);
        IBuffer* buffer = buffer_get(handle);
        if (!buffer || !buffer->m_data) continue;
        alcCaptureSamples(recorder->device, buffer->m_data, available);
        buffer->m_used_size = std::min(available * 2, buffer->m_size);
        AudioAsyncField fields[3] = {{"buffer_id", double(handle), nullptr},
                                     {"channel_index", double(i), nullptr},
                                     {"data_len", double(available) * 2, nullptr}};
        Audio_PostAsyncWithBuffer(73, fields, 3, handle);
    }
}

void Audio_CloseRecorders() {
    for (size_t i = 0; i < g_sound.recorders.recorders.size(); ++i) {
        // Freeing only nulls the slot, so the list keeps its length during the loop and is emptied
        // afterwards.
        if (g_sound.recorders.recorders[i]) free_recorder(i);
    }
    g_sound.recorders.recorders.clear();
}
