#pragma once
// The count of presented frames that the frame end advances; glyph-cache cells are stamped with it.

#include <cstdint>

extern uint64_t frame_number;
