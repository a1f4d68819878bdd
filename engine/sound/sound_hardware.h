#pragma once
// The sound back end: opens and closes the OpenAL device and context (freealut), plays the legacy
// samples (one OpenAL buffer on four sources used in turn) and the ".mp3" music player, and runs the
// legacy volume fades each frame.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SoundHardwareSample {
    uint32_t buffer = 0;
    uint32_t sources[4] = {0, 0, 0, 0};
    int32_t next_source = 0;
    float volume = 1.0f;
    float fade_step = 0.0f;
    int32_t fade_frames = 0;
};

// Whether a WAV image may be handed to the WAV reader: every chunk lies inside the data and both the
// format and the sample chunks are there. Both audio systems check it before reading.
bool wav_chunks_fit(const uint8_t* data, size_t size);
// For a WAV image of 8- or 16-bit PCM samples, the largest sample magnitude (0 to 1) from each block
// of `block` sample frames to the end; empty for any other image.
std::vector<float> wav_peaks(const uint8_t* data, size_t size, uint32_t block);

class SoundHardware {
public:
    // Opens the default device and context; false when that fails (audio then stays silent).
    bool Init();
    // Shuts the new audio system down, then closes the device and stops the music.
    void Quit();
    void Tick();
    bool IsOpen() const { return open_; }

    // A sample from a WAV file image; null when it cannot be loaded.
    SoundHardwareSample* Load(const void* data, size_t size);
    void Free(SoundHardwareSample* sample);
    void Play(SoundHardwareSample* sample, bool loop);
    void Stop(SoundHardwareSample* sample);
    bool Playing(SoundHardwareSample* sample);
    // Null sample: the music volume.
    void SetVolume(SoundHardwareSample* sample, float volume, int milliseconds);
    void SetMasterVolume(float volume) { master_volume_ = volume; }
    float MasterVolume() const { return master_volume_; }

    void PlayMP3(const char* name, bool loop);
    void PlayMIDI(const char* name, bool loop);
    void StopMusic();
    bool PlayingMP3();
    const std::string& MusicName() const { return music_name_; }
    int MusicAlias() const { return music_alias_; }
    float MusicVolume() const { return music_volume_; }

private:
    bool MusicStatusIs(bool orPaused);
    void SetMusicPlayerVolume(float volume);

    bool open_ = false;
    float master_volume_ = 1.0f;
    std::string music_name_;
    float music_volume_ = 1.0f;
    float music_fade_step_ = 0.0f;
    int32_t music_fade_frames_ = 0;
    int music_alias_ = 0;
};

// The back end made by the start-up sound step (null before).
SoundHardware* SoundHardware_Get();
// Makes the back end, opens it, empties the legacy slot table and starts the new audio system.
void sound_system_start();
// Closes the back end at exit and forgets it.
void sound_quit();
