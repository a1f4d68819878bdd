#pragma once
// Compressed audio: the stream player (four threads, each feeding the sources it serves through two
// queued 16 KB buffers), the whole-file decoder and the in-memory reader, over Tremor and libogg.

#include <tremor/ivorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/audio_ogg_types.h"

struct CSoundAsset;
struct CAudioVoice;

extern const ov_callbacks kOggMemoryCallbacks;

COggAudio& Audio_OggPlayer();

// A channel with its two OpenAL buffers and PCM block; its source is the pool's source of the served
// index (none for -1).
SOggChannel* Ogg_MakeChannel(int servedIndex);
void Ogg_FreeChannel(SOggChannel* channel);
// Opens a decoder on the sound: its file for a streamed sound, else the in-memory reader over its
// data. Failures are written to the log when one is given.
bool Ogg_OpenDecoder(OggVorbis_File& decoder, CSoundAsset* sound, OggMemorySource& reader,
                     OggStreamThread* log);
// Decodes up to size bytes of 16-bit samples, rewinding at the end when looping; the bytes decoded,
// 0 at the end, -1 on a decoding error.
long Ogg_Decode(OggStreamThread& thread, OggVorbis_File& decoder, char* out, long size, bool looping);
// Decodes the sound's compressed data whole into a new OpenAL buffer; 0 on failure.
uint32_t DecompressOgg(CSoundAsset* sound);
