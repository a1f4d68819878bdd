#pragma once
// The audio system's hooks from other areas, as the sound record holds them.

// One key of an asynchronous result map: a text when text is not null, else the number.
struct AudioAsyncField {
    const char* key;
    double number;
    const char* text;
};

using AudioStepRateSource = int (*)();
using AudioAsyncPoster = void (*)(int subtype, const AudioAsyncField* fields, int count);

// A result that owns a byte buffer: the receiver frees the buffer together with the result map.
using AudioAsyncBufferPoster = void (*)(int subtype, const AudioAsyncField* fields, int count, int buffer);
