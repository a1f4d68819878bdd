#pragma once
// Device settings chosen before the graphics device is made.

// Textures are created on the device when first used.
extern bool texture_create_on_demand;
// 0 the default method, 1 several vertex buffers, 2 vertex batches drawn from memory.
extern int vertex_buffer_method;
