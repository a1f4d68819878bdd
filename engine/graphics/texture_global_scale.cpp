#include "engine/graphics/texture_global_scale.h"
