/*
 * Drives sound output through two separate paths: samples go to OpenAL buffers and sources, while
 * music is controlled by text commands sent to the MCI layer. sound_system_start creates the
 * single SoundHardware held in g_sound, opens it and passes it to the audio system; sound_quit
 * undoes this. Load checks a WAV image before ALUT reads it, and Play, Stop and Free then work on
 * the sample it returned. SetVolume only records a fade, which Tick carries out one step per call,
 * so volumes move only while Tick is being called.
 */
#include "engine/sound/sound_hardware.h"

#include <AL/al.h>
#include <AL/alut.h>
#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/code/consoles.h"
#include "engine/io/load_save.h"
#include "engine/sound/audio_hooks.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_legacy.h"
#include "engine/sound/sound_state.h"
#include "platform/mci/mci.h"

namespace {

// Reading an error also clears it in both libraries, so what is logged here is not reported again
// by a later check.
void log_errors() {
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        DebugConsole.Output("AL Error : %08x(%d)\n", unsigned(error), int(error));
    }
    if (ALenum error = alutGetError(); error != ALUT_ERROR_NO_ERROR) {
        DebugConsole.Output("ALUT Error : %s\n", alutGetErrorString(error));
    }
}

// Sends a music command; logs the message with the error text on failure.
bool Music(const char* command, const char* message, const char* name) {
    // The message is a printf format and must match name: two %s when a name is given, otherwise
    // one for the error text.
    int error = mciSendStringA(command, nullptr, 0);
    if (error == 0) return true;
    char text[256];
    mciGetErrorStringA(error, text, sizeof(text));
    if (name) {
        DebugConsole.Output(message, name, text);
    } else {
        DebugConsole.Output(message, text);
    }
    return false;
}

void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// A machine without an output device answers the device open with a failure, which is reported
// once below; the audio libraries would add their own lines for every back end they try. The audio
// library's log level stays as asked for when the user set one.
void quieten_device_open() {
    // The last argument, 0, keeps a value already in the environment. This has to happen before
    // alutInit opens the device.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The same library instance the audio library's back end loads later.
    SoundHardwareState& state = g_sound.hardware;
    // The library is looked for once, even if that fails; a null handle then means there is no
    // ALSA handler to replace. The handle stays in g_sound and is not closed here.
    if (!state.alsa_opened) {
        state.alsa_opened = true;
        state.alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    }
    if (state.alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(state.alsa, "snd_lib_error_set_handler")))
        set(&drop_alsa_message);
}

}  // namespace

bool SoundHardware::Init() {
    if (Audio_IsOff()) return false;
    // A second call on an open device succeeds without touching ALUT again or clearing the music
    // name.
    if (open_) return true;
    music_name_.clear();
    quieten_device_open();
    if (!alutInit(nullptr, nullptr)) {
        DebugConsole.Output("alutInit failed: %s\n", alutGetErrorString(alutGetError()));
        return false;
    }
    open_ = true;
    log_errors();
    return true;
}

void SoundHardware::Quit() {
    // Runs even when the device never opened; the rest is skipped in that case.
    Audio_Shutdown();
    if (!open_) return;
    alutExit();
    open_ = false;
    StopMusic();
}

namespace {

// Building the value byte by byte makes it independent of the host's byte order and of the
// pointer's alignment.
uint32_t read_u32_le(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t read_u16_le(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Calls visit(id, body, length) for each chunk of a RIFF WAVE image; false when a chunk does not
// fit in the image.
template <class Visit>
bool walk_wav_chunks(const uint8_t* data, size_t size, Visit visit) {
    // Chunks are visited as they are found, so visit may already have run for earlier chunks when
    // a later one makes the result false. Callers must check the result before using what they
    // collected.
    if (data == nullptr) return false;
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    size_t offset = 12;
    while (offset + 8 <= size) {
        const uint32_t length = read_u32_le(data + offset + 4);
        // The loop condition guarantees offset + 8 <= size, so this subtraction cannot wrap.
        // Comparing this way also avoids adding an unchecked length to the offset.
        if (length > size - offset - 8) return false;
        visit(data + offset, data + offset + 8, length);
        // Chunks are padded to an even length: one of 5 bytes at offset 12 is followed by the next
        // at 12 + 8 + 5 + 1 = 26. Fewer than 8 bytes left over at the end are ignored.
        offset += 8 + length + (length & 1);
    }
    return true;
}

}  // namespace

bool wav_chunks_fit(const uint8_t* data, size_t size) {
    bool format = false, samples = false;
    const bool fit = walk_wav_chunks(data, size, [&](const uint8_t* id, const uint8_t*, uint32_t length) {
        // A format chunk needs at least 16 bytes to count; if there are several, the last one
        // decides.
        if (std::memcmp(id, "fmt ", 4) == 0) format = length >= 16;
        if (std::memcmp(id, "data", 4) == 0) samples = true;
    });
    return fit && format && samples;
}

std::vector<float> wav_peaks(const uint8_t* data, size_t size, uint32_t block) {
    uint16_t format = 0, channels = 0, bits = 0;
    const uint8_t* samples = nullptr;
    uint32_t length = 0;
    const bool fit = walk_wav_chunks(data, size, [&](const uint8_t* id, const uint8_t* body, uint32_t n) {
        if (std::memcmp(id, "fmt ", 4) == 0 && n >= 16) {
            format = read_u16_le(body);
            channels = read_u16_le(body + 2);
            bits = read_u16_le(body + 14);
        }
        // Only the first data chunk is measured.
        if (std::memcmp(id, "data", 4) == 0 && samples == nullptr) {
            samples = body;
            length = n;
        }
    });
    if (!fit || samples == nullptr || format != 1 || channels == 0 || block == 0 || (bits != 8 && bits != 16))
        return {};
    const uint32_t bytes = bits / 8;
    // Counts single samples over all channels, dropping an incomplete one at the end.
    const uint32_t count = length / bytes;
    const uint32_t per_block = block * channels;
    // Rounds up so a short last block gets its own peak: 10 samples with block 2 and 2 channels
    // give per_block 4 and (10 + 3) / 4 = 3 peaks.
    std::vector<float> peaks((count + per_block - 1) / per_block, 0.0f);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* at = samples + size_t(i) * bytes;
        // 16-bit samples are signed and are widened to int before abs, so -32768 gives exactly
        // 1.0. 8-bit samples are unsigned around 128, so 0 gives 1.0 and 255 gives 127/128.
        const float magnitude = bits == 16 ? float(std::abs(int(int16_t(read_u16_le(at))))) / 32768.0f
                                           : float(std::abs(int(*at) - 128)) / 128.0f;
        float& peak = peaks[i / per_block];
        peak = std::max(peak, magnitude);
    }
    // Runs backwards so each entry becomes the maximum of itself and all later ones: 0.2, 0.9, 0.1
    // becomes 0.9, 0.9, 0.1. Zero or one entry needs no pass.
    for (size_t i = peaks.size(); i-- > 1;) peaks[i - 1] = std::max(peaks[i - 1], peaks[i]);
    return peaks;
}

SoundHardwareSample* SoundHardware::Load(const void* data, size_t size) {
    if (!open_ || !data) return nullptr;
    if (!wav_chunks_fit(static_cast<const uint8_t*>(data), size)) {
        DebugConsole.Output("ALUT error on load: not a well-formed WAV file\n");
        return nullptr;
    }
    // Clears errors left by earlier calls, which would otherwise be taken for a failure of this
    // load.
    alutGetError();
    alGetError();
    ALuint buffer = alutCreateBufferFromFileImage(data, ALsizei(size));
    if (ALenum error = alutGetError(); error != ALUT_ERROR_NO_ERROR) {
        DebugConsole.Output("ALUT error on load %08x(%d) : %s\n", unsigned(error), int(error),
                            alutGetErrorString(error));
        return nullptr;
    }
    if (ALenum error = alGetError(); error != AL_NO_ERROR || buffer == AL_NONE) {
        DebugConsole.Output("AL error on load %08x(%d)\n", unsigned(error), int(error));
        return nullptr;
    }
    auto sample = new SoundHardwareSample();
    sample->buffer = buffer;
    alGenSources(4, sample->sources);
    // All four sources share one buffer, so the sample can overlap itself without its data being
    // held four times.
    for (ALuint source : sample->sources) alSourcei(source, AL_BUFFER, ALint(buffer));
    return sample;
}

// The sources go before the buffer because OpenAL refuses to delete a buffer still attached to a
// source. The sample pointer is invalid afterwards.
void SoundHardware::Free(SoundHardwareSample* sample) {
    if (!sample) return;
    alSourceStopv(4, sample->sources);
    alDeleteSources(4, sample->sources);
    alDeleteBuffers(1, &sample->buffer);
    delete sample;
}

void SoundHardware::Play(SoundHardwareSample* sample, bool loop) {
    if (!sample) return;
    ALuint source = sample->sources[sample->next_source];
    // Sources are used in rotation whether or not they are busy, so a fifth Play in quick
    // succession restarts the one used first.
    sample->next_source = (sample->next_source + 1) % 4;
    alSourcef(source, AL_GAIN, sample->volume * master_volume_);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void SoundHardware::Stop(SoundHardwareSample* sample) {
    if (sample) alSourceStopv(4, sample->sources);
}

// True if at least one of the four sources is playing; a paused source does not count.
bool SoundHardware::Playing(SoundHardwareSample* sample) {
    if (!sample) return false;
    for (ALuint source : sample->sources) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return true;
    }
    return false;
}

// Going from 1.0 to 0.25 over 30 frames stores a step of -0.025. A new call replaces a fade in
// progress, starting from the volume reached so far.
void SoundHardware::SetVolume(SoundHardwareSample* sample, float volume, int milliseconds) {
    int frames = Audio_MillisecondsToFrames(milliseconds);
    if (sample) {
        sample->fade_frames = frames;
        sample->fade_step = (volume - sample->volume) / float(frames);
    } else {
        music_fade_frames_ = frames;
        music_fade_step_ = (volume - music_volume_) / float(frames);
    }
}

void SoundHardware::SetMusicPlayerVolume(float volume) {
    if (music_alias_ == 0) return;
    // The player takes whole levels on a scale of 1000, so 0.5 is sent as 500.
    int level = int(volume * 1000.0f);
    char command[96];
    std::snprintf(command, sizeof(command), "setaudio MediaFile%d volume to %d", music_alias_, level);
    int error = mciSendStringA(command, nullptr, 0);
    if (error != 0) {
        char text[256];
        mciGetErrorStringA(error, text, sizeof(text));
        DebugConsole.Output("error setting mp3 volume to %g(%d) - %s\n", double(volume), level, text);
    }
}

void SoundHardware::PlayMP3(const char* name, bool loop) {
    if (!name) return;
    if (!music_name_.empty()) StopMusic();
    // Only the remembered name is cut to 255 characters; the path is built from the full name.
    music_name_ = std::string(name).substr(0, 255);
    // A name starting with a slash or backslash is used as it is; others are placed under the
    // working directory.
    std::string path = name[0] == '\\' || name[0] == '/' ? name : std::string(WorkingDirectory_Get()) + name;
    music_alias_++;
    char command[2400];
    std::snprintf(command, sizeof(command), "open \"%s\" type mpegvideo alias MediaFile%d", path.c_str(),
                  music_alias_);
    // Each command relies on the one before, so the first failure ends the start-up after Music
    // has logged it.
    if (!Music(command, "error opening mp3 file %s - %s\n", name)) return;
    std::snprintf(command, sizeof(command), "set MediaFile%d time format milliseconds", music_alias_);
    if (!Music(command, "error opening set file time format for %s - %s\n", name)) return;
    std::snprintf(command, sizeof(command), "set MediaFile%d seek exactly on", music_alias_);
    if (!Music(command, "error opening set file seek exactly for %s - %s\n", name)) return;
    std::snprintf(command, sizeof(command), loop ? "play MediaFile%d repeat" : "play MediaFile%d",
                  music_alias_);
    if (!Music(command, "error playing file for %s - %s\n", name)) return;
    // Applies the current music volume to the newly opened file, including one reached partway
    // through a fade.
    SetMusicPlayerVolume(music_volume_);
}

// Plays an mp3 of the same base name instead: "theme.mid" becomes "theme.mp3", and a name without
// a dot just gets the ending added.
void SoundHardware::PlayMIDI(const char* name, bool loop) {
    if (!name) return;
    std::string mp3 = name;
    size_t dot = mp3.find_last_of('.');
    if (dot != std::string::npos) mp3.erase(dot);
    mp3 += ".mp3";
    PlayMP3(mp3.c_str(), loop);
}

// A failed status query is logged and counts as not playing.
bool SoundHardware::MusicStatusIs(bool orPaused) {
    char command[64];
    char answer[64] = {};
    std::snprintf(command, sizeof(command), "status MediaFile%d mode", music_alias_);
    int error = mciSendStringA(command, answer, sizeof(answer));
    if (error != 0) {
        char text[256];
        mciGetErrorStringA(error, text, sizeof(text));
        DebugConsole.Output("error getting mp3 status - %s\n", text);
        return false;
    }
    return strcasecmp(answer, "playing") == 0 || (orPaused && strcasecmp(answer, "paused") == 0);
}

void SoundHardware::StopMusic() {
    music_name_.clear();
    // Paused music must be closed too, hence the true. The name is already cleared by now, even if
    // there is nothing to stop.
    if (music_alias_ == 0 || !MusicStatusIs(true)) return;
    char command[64];
    std::snprintf(command, sizeof(command), "seek MediaFile%d to start", music_alias_);
    Music(command, "error stopping mp3 file seeking - %s\n", nullptr);
    std::snprintf(command, sizeof(command), "stop MediaFile%d", music_alias_);
    Music(command, "error stopping mp3 - %s\n", nullptr);
    std::snprintf(command, sizeof(command), "close MediaFile%d", music_alias_);
    Music(command, "error closing mp3 - %s\n", nullptr);
    // Zero means no music is open. It is set even if one of the commands above failed, since those
    // failures are only logged.
    music_alias_ = 0;
}

bool SoundHardware::PlayingMP3() {
    return music_alias_ != 0 && MusicStatusIs(false);
}

void SoundHardware::Tick() {
    if (Audio_IsOff()) return;
    Audio_CheckError("SoundHardware::Tick");
    for (SoundSlot& slot : LegacySound_Slots()) {
        SoundHardwareSample* sample = slot.sample;
        // Fades advance only for samples held by a slot in use; a finished fade has no frames left
        // and is skipped.
        if (!slot.in_use || !sample || sample->fade_frames <= 0) continue;
        sample->volume = std::clamp(sample->volume + sample->fade_step, 0.0f, 1.0f);
        sample->fade_frames--;
        for (ALuint source : sample->sources) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            // Idle sources need no update, because Play sets the gain from the sample's volume
            // when it starts one.
            if (state == AL_PLAYING) alSourcef(source, AL_GAIN, sample->volume * master_volume_);
        }
    }
    // The music fade has its own counter and advances without a sample, sending the player a new
    // level at each step.
    if (music_fade_frames_ > 0) {
        music_fade_frames_--;
        music_volume_ += music_fade_step_;
        SetMusicPlayerVolume(music_volume_);
    }
}

// The pointer remains owned by g_sound and is no longer valid after sound_quit.
SoundHardware* SoundHardware_Get() {
    return g_sound.hardware.hardware.get();
}

void sound_system_start() {
    g_sound.hardware.hardware = std::make_unique<SoundHardware>();
    // Without an output device the failed open has said so once; the game then runs silently, as
    // with "-noaudio", instead of meeting the missing device in every frame.
    if (!g_sound.hardware.hardware->Init() && !Audio_IsOff()) Audio_SetNoAudio(true);
    // The slots are emptied before Audio_Init receives the back end, which is passed on even if
    // its device did not open.
    LegacySound_FreeSlots();
    Audio_Init(g_sound.hardware.hardware.get());
}

void sound_quit() {
    // Makes a repeated call, or one before start-up, do nothing.
    if (!g_sound.hardware.hardware) return;
    g_sound.hardware.hardware->Quit();
    LegacySound_FreeSlots();
    // The audio system must not tick a back end that is gone.
    if (Audio_State().back_end == g_sound.hardware.hardware.get()) Audio_State().back_end = nullptr;
    g_sound.hardware.hardware.reset();
}
