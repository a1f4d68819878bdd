#pragma once
// The sound back end: opens and closes the OpenAL device and context (freealut), plays the legacy
// samples (one OpenAL buffer on four sources used in turn) and the ".mp3" music player, and runs the
// legacy volume fades each frame.

#include <cstddef>
#include <cstdint>
#include <string>

struct SoundHardwareSample {
    uint32_t buffer = 0;
    uint32_t sources[4] = {0, 0, 0, 0};
    int32_t nextSource = 0;
    float volume = 1.0f;
    float fadeStep = 0.0f;
    int32_t fadeFrames = 0;
};

// Whether a WAV image may be handed to the WAV reader: every chunk lies inside the data and both the
// format and the sample chunks are there. Both audio systems check it before reading.
bool WavChunksFit(const uint8_t* data, size_t size);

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
    void SetMasterVolume(float volume) { masterVolume_ = volume; }
    float MasterVolume() const { return masterVolume_; }

    void PlayMP3(const char* name, bool loop);
    void PlayMIDI(const char* name, bool loop);
    void StopMusic();
    bool PlayingMP3();
    const std::string& MusicName() const { return musicName_; }
    int MusicAlias() const { return musicAlias_; }
    float MusicVolume() const { return musicVolume_; }

private:
    bool MusicStatusIs(bool orPaused);
    void SetMusicPlayerVolume(float volume);

    bool open_ = false;
    float masterVolume_ = 1.0f;
    std::string musicName_;
    float musicVolume_ = 1.0f;
    float musicFadeStep_ = 0.0f;
    int32_t musicFadeFrames_ = 0;
    int musicAlias_ = 0;
};

// The back end made by the start-up sound step (null before).
SoundHardware* SoundHardware_Get();
// Makes the back end, opens it, empties the legacy slot table and starts the new audio system.
void sound_system_start();
// Closes the back end at exit and forgets it.
void sound_quit();
