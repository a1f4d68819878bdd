#pragma once
// 3-D models: lists of drawing commands (primitives of eight vertex kinds and the six shapes)
// that scripts build, save and load as text (version "100"), and draw at a position with a
// texture. Drawing replays the commands into a recorder once per texture value and reuses it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/graphics_recorder.h"
#include "engine/graphics/model_3d_types.h"

// Whether value k of a command kind is an integer.
bool model_value_is_integer(int32_t kind, int k);

// The model of an index, or null.
Graphics3DModel* model_get(int32_t index);
// Deletes every model (graphics shut-down, before the device goes).
void model_table_reset();

int32_t d3d_model_create_direct();
void d3d_model_destroy_direct(int32_t index);
void d3d_model_clear_direct(int32_t index);
// The model as text lines, each line ended by a line feed (the buffer form ends each with a NUL
// after it when written).
std::string model_text(const Graphics3DModel& model, bool file_form);
bool d3d_model_save_direct(int32_t index, const char* path);
bool d3d_model_save_buffer_direct(int32_t index, int32_t buffer);
// Reads model text; clears the model first. False when the first line is not "100".
bool model_load_text(Graphics3DModel& model, const char* data, size_t length);
bool d3d_model_load_direct(int32_t index, const char* path);
bool d3d_model_load_buffer_direct(int32_t index, int32_t buffer);
void d3d_model_draw_direct(int32_t index, float x, float y, float z, intptr_t texture);

// Appends one command of a kind with its values (integers given as their value).
void d3d_model_add_direct(int32_t index, int32_t kind, const double* values, int count);
