#include "engine/graphics/frame_rate.h"

float fps_real = 0.0f;
