#pragma once
// The surface and screen built-ins (group "Graphic.."): surface lifetime, targets, drawing,
// copies, PNG saves of surfaces and of the frame, and single-pixel reads.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(surface_create);
BUILTIN_ROUTINE(surface_create_special);
BUILTIN_ROUTINE(surface_create_ext);
BUILTIN_ROUTINE(surface_resize);
BUILTIN_ROUTINE(surface_free);
BUILTIN_ROUTINE(surface_exists);
BUILTIN_ROUTINE(surface_get_width);
BUILTIN_ROUTINE(surface_get_height);
BUILTIN_ROUTINE(surface_get_texture);
BUILTIN_ROUTINE(surface_set_target);
BUILTIN_ROUTINE(surface_set_target_ext);
BUILTIN_ROUTINE(surface_reset_target);
BUILTIN_ROUTINE(draw_surface);
BUILTIN_ROUTINE(draw_surface_ext);
BUILTIN_ROUTINE(draw_surface_stretched);
BUILTIN_ROUTINE(draw_surface_stretched_ext);
BUILTIN_ROUTINE(draw_surface_part);
BUILTIN_ROUTINE(draw_surface_part_ext);
BUILTIN_ROUTINE(draw_surface_general);
BUILTIN_ROUTINE(draw_surface_tiled);
BUILTIN_ROUTINE(draw_surface_tiled_ext);
BUILTIN_ROUTINE(surface_copy);
BUILTIN_ROUTINE(surface_copy_part);
BUILTIN_ROUTINE(surface_save);
BUILTIN_ROUTINE(surface_save_part);
BUILTIN_ROUTINE(surface_getpixel_ext);
BUILTIN_ROUTINE(surface_getpixel);
BUILTIN_ROUTINE(screen_save);
BUILTIN_ROUTINE(screen_save_part);
BUILTIN_ROUTINE(draw_getpixel_ext);
BUILTIN_ROUTINE(draw_getpixel);

struct BuiltinContext;
void register_surface_functions(const BuiltinContext& builtins);

// surface_target_push(0, id); the compiled game pops with surface_target_pop.
bool surface_set_target_direct(int id);
