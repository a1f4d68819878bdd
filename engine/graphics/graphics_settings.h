#pragma once
// Device settings chosen before the graphics device is made.

// Textures are created on the device when first used.
bool texture_create_on_demand();
void texture_set_create_on_demand(bool on);
// The vertex method the device starts with: 0 the default method, 1 several vertex buffers, 2 vertex
// batches drawn from memory.
int start_vertex_buffer_method();
void set_start_vertex_buffer_method(int method);
