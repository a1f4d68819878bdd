#pragma once

#include <cstddef>

// Receives one formatted message, newline included.
using BaseLogSink = void (*)(const char* text);

// Reports that `requested` bytes could not be had; must not return.
using OutOfMemoryHandler = void (*)(size_t requested);
