/*
 * Exposes the 3D script functions: each routine turns its script arguments into plain values,
 * passes them to the graphics code and, where there is an outcome, writes it to result. The macros
 * generate most of the transform routines, which differ only in name and argument count.
 * register_3d_functions ties the routines to script names, and layer_mode decides which groups a
 * program gets. The routines keep no state of their own; they act on the graphics state behind the
 * functions they call.
 */
#include "engine/graphics/d3d_builtins.h"

#include <cmath>
#include <cstdint>

#include "engine/code/argument_getters.h"
#include "engine/code/debugger_hooks.h"
#include "engine/code/function_common.h"
#include "engine/code/script_value.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/gpu_state_builtins.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/light_builtins.h"
#include "engine/graphics/matrix_builtins.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"

namespace {

// Mode, state and flush.

BUILTIN_ROUTINE(d3d_start) {
    result_set_real(result, d3d_start_direct(true) ? 1 : 0);
}

BUILTIN_ROUTINE(d3d_end) {
    result_set_real(result, d3d_start_direct(false) ? 1 : 0);
}

BUILTIN_ROUTINE(d3d_set_perspective) {
    d3d_set_perspective_direct(arg_bool(args, 0));
}

BUILTIN_ROUTINE(d3d_set_hidden) {
    d3d_set_hidden_direct(arg_bool(args, 0));
}

BUILTIN_ROUTINE(d3d_set_depth) {
    d3d_set_depth_direct(arg_float(args, 0));
}

BUILTIN_ROUTINE(d3d_set_shading) {
    d3d_set_shading_direct(arg_bool(args, 0));
}

BUILTIN_ROUTINE(d3d_set_fog) {
    // The colour is read as a real and rounded to the nearest integer, halves away from zero.
    // Arguments 2 and 3 are narrowed to 16 bits signed, so only -32768 to 32767 arrives unchanged;
    // 70000 would arrive as 4464.
    const int colour = static_cast<int>(std::lround(arg_real(args, 1)));
    d3d_set_fog_direct(arg_bool(args, 0), colour, static_cast<int16_t>(arg_int32(args, 2)),
                       static_cast<int16_t>(arg_int32(args, 3)));
}

BUILTIN_ROUTINE(d3d_set_culling) {
    d3d_set_culling_direct(arg_bool(args, 0));
}

BUILTIN_ROUTINE(d3d_set_zwriteenable) {
    d3d_set_zwriteenable_direct(arg_bool(args, 0));
}

BUILTIN_ROUTINE(draw_enable_alphablend) {
    // Goes straight to the render state cache, and the integer is passed as it is, not reduced to
    // 0 or 1.
    RenderStateCache::set_render_state(kRsAlphaBlend, uint32_t(arg_int32(args, 0)));
}

BUILTIN_ROUTINE(draw_flush) {
    GraphicsFlush();
    result_set_real(result, 0);
}

BUILTIN_ROUTINE(draw_texture_flush) {
    // Keep the graphics flush ahead of the texture flush, so that drawing still queued goes out
    // before the textures are flushed.
    GraphicsFlush();
    GR_Texture_FlushAll();
    debug_add_event_tag(4, "Flushed all textures");
    result_set_real(result, 0);
}

// Projections.

BUILTIN_ROUTINE(d3d_set_projection) {
    float a[9];
    // The loop bound, the array size and the 9 in kTransformEntries have to agree, because each
    // index up to 8 is read.
    for (int i = 0; i < 9; ++i) a[i] = arg_float(args, i);
    d3d_set_projection_direct(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
}

BUILTIN_ROUTINE(d3d_set_projection_ext) {
    float a[13];
    for (int i = 0; i < 13; ++i) a[i] = arg_float(args, i);
    d3d_set_projection_ext_direct(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                                  a[12]);
}

BUILTIN_ROUTINE(d3d_set_projection_ortho) {
    d3d_set_projection_ortho_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2),
                                    arg_float(args, 3), arg_float(args, 4));
}

BUILTIN_ROUTINE(d3d_set_projection_perspective) {
    d3d_set_projection_perspective_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2),
                                          arg_float(args, 3), arg_float(args, 4));
}

// World transform.

BUILTIN_ROUTINE(d3d_transform_set_identity) {
    d3d_transform_set_identity_direct();
}

// These macros paste _direct onto the script name, so a direct function with that exact name and
// matching parameters must exist. BUILTIN_ROUTINE in turn yields the F_ name that the tables use.
#define XYZ_TRANSFORM(name)                                                        \
    BUILTIN_ROUTINE(name) {                                                        \
        name##_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2)); \
    }
#define ANGLE_TRANSFORM(name)              \
    BUILTIN_ROUTINE(name) {                \
        name##_direct(arg_float(args, 0)); \
    }
#define AXIS_TRANSFORM(name)                                                                           \
    BUILTIN_ROUTINE(name) {                                                                            \
        name##_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3)); \
    }

// The macro chosen fixes how many arguments are read: XYZ 3, ANGLE 1, AXIS 4. A change here needs
// the same change in kTransformEntries.
XYZ_TRANSFORM(d3d_transform_set_translation)
XYZ_TRANSFORM(d3d_transform_set_scaling)
ANGLE_TRANSFORM(d3d_transform_set_rotation_x)
ANGLE_TRANSFORM(d3d_transform_set_rotation_y)
ANGLE_TRANSFORM(d3d_transform_set_rotation_z)
AXIS_TRANSFORM(d3d_transform_set_rotation_axis)
XYZ_TRANSFORM(d3d_transform_add_translation)
XYZ_TRANSFORM(d3d_transform_add_scaling)
ANGLE_TRANSFORM(d3d_transform_add_rotation_x)
ANGLE_TRANSFORM(d3d_transform_add_rotation_y)
ANGLE_TRANSFORM(d3d_transform_add_rotation_z)
AXIS_TRANSFORM(d3d_transform_add_rotation_axis)

#undef XYZ_TRANSFORM
#undef ANGLE_TRANSFORM
#undef AXIS_TRANSFORM

BUILTIN_ROUTINE(d3d_transform_stack_clear) {
    d3d_transform_stack_clear_direct();
}

// Each of these takes no arguments and turns the direct function's outcome into 1 or 0 for the
// script.
#define STACK_OPERATION(name)                             \
    BUILTIN_ROUTINE(name) {                               \
        result_set_real(result, name##_direct() ? 1 : 0); \
    }

STACK_OPERATION(d3d_transform_stack_empty)
STACK_OPERATION(d3d_transform_stack_push)
STACK_OPERATION(d3d_transform_stack_pop)
STACK_OPERATION(d3d_transform_stack_top)
STACK_OPERATION(d3d_transform_stack_discard)

#undef STACK_OPERATION

BUILTIN_ROUTINE(d3d_transform_vertex) {
    // The direct function overwrites x, y and z in place, which is why they are copied into
    // variables first. The results have float precision and become doubles only for the script
    // array.
    float x = arg_float(args, 0), y = arg_float(args, 1), z = arg_float(args, 2);
    d3d_transform_vertex_direct(x, y, z);
    const double values[3] = {x, y, z};
    result_set_real_array(result, values, 3);
}

// Each entry pairs a script name with its routine and argument count; d3d_set_fog reads indices 0
// to 3 and so has 4. The flush and alpha blend routines are left out, as register_3d_functions
// adds them one by one.
constexpr BuiltinEntry kModeEntries[] = {
    {"d3d_start", F_d3d_start, 0, 1},
    {"d3d_end", F_d3d_end, 0, 1},
    {"d3d_set_perspective", F_d3d_set_perspective, 1, 1},
    {"d3d_set_hidden", F_d3d_set_hidden, 1, 1},
    {"d3d_set_depth", F_d3d_set_depth, 1, 1},
    {"d3d_set_shading", F_d3d_set_shading, 1, 1},
    {"d3d_set_fog", F_d3d_set_fog, 4, 1},
    {"d3d_set_culling", F_d3d_set_culling, 1, 1},
    {"d3d_set_zwriteenable", F_d3d_set_zwriteenable, 1, 1},
};

constexpr BuiltinEntry kTransformEntries[] = {
    {"d3d_set_projection", F_d3d_set_projection, 9, 1},
    {"d3d_set_projection_ext", F_d3d_set_projection_ext, 13, 1},
    {"d3d_set_projection_ortho", F_d3d_set_projection_ortho, 5, 1},
    {"d3d_set_projection_perspective", F_d3d_set_projection_perspective, 5, 1},
    {"d3d_transform_set_identity", F_d3d_transform_set_identity, 0, 1},
    {"d3d_transform_set_translation", F_d3d_transform_set_translation, 3, 1},
    {"d3d_transform_set_scaling", F_d3d_transform_set_scaling, 3, 1},
    {"d3d_transform_set_rotation_x", F_d3d_transform_set_rotation_x, 1, 1},
    {"d3d_transform_set_rotation_y", F_d3d_transform_set_rotation_y, 1, 1},
    {"d3d_transform_set_rotation_z", F_d3d_transform_set_rotation_z, 1, 1},
    {"d3d_transform_set_rotation_axis", F_d3d_transform_set_rotation_axis, 4, 1},
    {"d3d_transform_add_translation", F_d3d_transform_add_translation, 3, 1},
    {"d3d_transform_add_scaling", F_d3d_transform_add_scaling, 3, 1},
    {"d3d_transform_add_rotation_x", F_d3d_transform_add_rotation_x, 1, 1},
    {"d3d_transform_add_rotation_y", F_d3d_transform_add_rotation_y, 1, 1},
    {"d3d_transform_add_rotation_z", F_d3d_transform_add_rotation_z, 1, 1},
    {"d3d_transform_add_rotation_axis", F_d3d_transform_add_rotation_axis, 4, 1},
    {"d3d_transform_stack_clear", F_d3d_transform_stack_clear, 0, 1},
    {"d3d_transform_stack_empty", F_d3d_transform_stack_empty, 0, 1},
    {"d3d_transform_stack_push", F_d3d_transform_stack_push, 0, 1},
    {"d3d_transform_stack_pop", F_d3d_transform_stack_pop, 0, 1},
    {"d3d_transform_stack_top", F_d3d_transform_stack_top, 0, 1},
    {"d3d_transform_stack_discard", F_d3d_transform_stack_discard, 0, 1},
    {"d3d_transform_vertex", F_d3d_transform_vertex, 3, 1},
};

}  // namespace

// Outside layer mode scripts get the mode, transform and light groups; in layer mode they get the
// matrix stack, GPU state and draw light groups instead. The matrix functions and both flushes are
// added in either case. In layer mode the call also sets the draw colour and clears the matrix
// stack, so it is more than a registration.
void register_3d_functions(const BuiltinContext& builtins) {
    if (!builtins.layer_mode) {
        add_builtins(builtins, kModeEntries);
        add_builtins(builtins, kTransformEntries);
        register_d3d_light_functions(builtins);
        // Two script names share one routine, so they behave alike.
        builtins.add("Quoxa_EnableAlphaBlend", F_draw_enable_alphablend, 1, 0);
        builtins.add("draw_enable_alphablend", F_draw_enable_alphablend, 1, 0);
    }
    register_matrix_functions(builtins);
    builtins.add("draw_texture_flush", F_draw_texture_flush, 0, 0);
    builtins.add("draw_flush", F_draw_flush, 0, 0);
    if (builtins.layer_mode) {
        // All bits set is opaque white, the draw colour that layer mode begins with.
        g_graphics.colour.colour = 0xFFFFFFFF;
        register_matrix_stack_functions(builtins);
        register_gpu_state_functions(builtins);
        register_draw_light_functions(builtins);
        matrix_stack_clear_direct();
    }
}
