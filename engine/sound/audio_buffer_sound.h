#pragma once
// Sounds made at run time: buffer sounds (PCM copied from a byte buffer), play queues (buffer sounds
// queued on one voice) and streams (Ogg Vorbis files from the save area or the bundle).

#include <cstdint>

// Channel layouts of the scripts.
constexpr int kAudioMono = 0;
constexpr int kAudioStereo = 1;
constexpr int kAudio3d = 2;

int audio_create_buffer_sound_direct(int buffer, int dataType, int rate, int offset, int length, int layout);
int audio_free_buffer_sound_direct(int id);
int audio_create_play_queue_direct(int dataType, int rate, int layout);
int audio_queue_sound_direct(int queueId, int buffer, int offset, int length);
int audio_free_play_queue_direct(int queueId);
int audio_create_stream_direct(const char* name);
int audio_destroy_stream_direct(int id);

// Frees the buffer sound whose OpenAL buffer this is; the byte-buffer handle it was made from, or -1
// when no buffer sound holds that OpenAL buffer.
int Audio_FreeBufferSoundOfAlBuffer(uint32_t alBuffer);
