#pragma once
// The surface and screen built-ins (group "Graphic.."): surface lifetime, targets, drawing,
// copies, PNG saves of surfaces and of the frame, and single-pixel reads.

#include "engine/function/function_common.h"

#define SURFACE_BUILTINS(X)                                                                                 \
    X(surface_create)                                                                                       \
    X(surface_create_special)                                                                               \
    X(surface_create_ext) X(surface_resize) X(surface_free) X(surface_exists) X(surface_get_width)          \
        X(surface_get_height) X(surface_get_texture) X(surface_set_target) X(surface_set_target_ext)        \
            X(surface_reset_target) X(draw_surface) X(draw_surface_ext) X(draw_surface_stretched)           \
                X(draw_surface_stretched_ext) X(draw_surface_part) X(draw_surface_part_ext)                 \
                    X(draw_surface_general) X(draw_surface_tiled) X(draw_surface_tiled_ext) X(surface_copy) \
                        X(surface_copy_part) X(surface_save) X(surface_save_part) X(surface_getpixel_ext)   \
                            X(surface_getpixel) X(screen_save) X(screen_save_part) X(draw_getpixel_ext)     \
                                X(draw_getpixel)

#define DECLARE_SURFACE_BUILTIN(name) BUILTIN_ROUTINE(name);
SURFACE_BUILTINS(DECLARE_SURFACE_BUILTIN)
#undef DECLARE_SURFACE_BUILTIN

void register_surface_functions();

// surface_target_push(0, id); the compiled game pops with surface_target_pop.
bool surface_set_target_direct(int id);
