#include "engine/graphics/draw_state.h"
