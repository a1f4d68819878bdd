#include "engine/graphics/texture_global_scale.h"

int g_TextureGlobalScale = 1;
