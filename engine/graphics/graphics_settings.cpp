#include "engine/graphics/graphics_settings.h"

bool texture_create_on_demand = false;
int vertex_buffer_method = 0;
