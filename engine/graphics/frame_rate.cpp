#include "engine/graphics/frame_rate.h"

FrameRateStats g_frame_rate = {0, 2147483647, -2147483647 - 1, 30, 0, {}};
float fps_real = 0.0f;
