#include "engine/base/frame_number.h"

uint64_t frame_number = 0;
