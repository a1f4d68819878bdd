/*
 * Lets scripts define, enable and query the lights. The setters unpack their arguments and pass
 * them to the d3d_ workers, which keep the light table in step with the device; the getters read
 * that table and never ask the device. Both registration functions bind the same routines, so a
 * change to one setter shows under both families of names.
 */
#include "engine/graphics/light_builtins.h"

#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_common.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/light_table.h"
#include "engine/graphics/render_state_cache.h"

namespace {

BUILTIN_ROUTINE(light_define_ambient) {
    d3d_light_define_ambient_direct(arg_int32(args, 0));
}

BUILTIN_ROUTINE(light_define_direction) {
    d3d_light_define_direction_direct(arg_int32(args, 0), arg_float(args, 1), arg_float(args, 2),
                                      arg_float(args, 3), arg_int32(args, 4));
}

BUILTIN_ROUTINE(light_define_point) {
    d3d_light_define_point_direct(arg_int32(args, 0), arg_float(args, 1), arg_float(args, 2),
                                  arg_float(args, 3), arg_float(args, 4), arg_int32(args, 5));
}

BUILTIN_ROUTINE(light_enable) {
    d3d_light_enable_direct(arg_int32(args, 0), arg_bool(args, 1));
}

BUILTIN_ROUTINE(set_lighting) {
    // The flag call writes the table that draw_get_lighting reads; without it the getter would go
    // on reporting the old state.
    const bool on = arg_bool(args, 0);
    d3d_set_lighting_flag(on);
    d3d_set_lighting_direct(on);
}

BUILTIN_ROUTINE(draw_get_lighting) {
    result_set_real(result, g_graphics.light_table.lighting != 0 ? 1 : 0);
}

BUILTIN_ROUTINE(draw_light_get_ambient) {
    // The step through uint32_t keeps a colour with its top bit set positive: 0xFF000000 reads
    // back as 4278190080, not -16777216.
    result_set_real(result, double(uint32_t(g_graphics.light_table.ambient)));
}

// Cuts the fraction off instead of rounding: 0.5 gives 127.
uint32_t colour_byte(float f) {
    return uint32_t(f * 255.0f);
}

BUILTIN_ROUTINE(draw_light_get) {
    if (argc != 1) {
        ShowRuntimeError("draw_light_get() - wrong number of arguments - should take light index", false);
        return;
    }
    const int32_t index = arg_int32(args, 0);
    // As unsigned, -1 becomes 4294967295, so one comparison refuses both negative and too large
    // indexes.
    if (uint32_t(index) > 7) {
        ShowRuntimeError("draw_light_get() - light index out of range", false);
        return;
    }
    const LightRecord& light = g_graphics.light_table.lights[index];
    // A point light reports its position and range. Other lights report the stored direction,
    // which is the reverse of the one given: a light defined with (0, 0, 2) has -1 as its third
    // number and 1 as its fourth.
    const float* p = light.type == 1 ? light.position_range : light.direction;
    // Packs red lowest and alpha highest; opaque red gives 255 + 255 * 16777216 = 4278190335.
    const uint32_t colour = colour_byte(light.colour[0]) + colour_byte(light.colour[1]) * 256u +
                            colour_byte(light.colour[2]) * 65536u + colour_byte(light.colour[3]) * 16777216u;
    const double values[7] = {
        double(light.enabled != 0 ? 1 : 0), double(light.type), p[0], p[1], p[2], p[3], double(colour)};
    result_set_real_array(result, values, 7);
}

}  // namespace

void register_d3d_light_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"d3d_light_define_ambient", F_light_define_ambient, 1, 1},
        {"d3d_light_define_direction", F_light_define_direction, 5, 1},
        {"d3d_light_define_point", F_light_define_point, 6, 1},
        {"d3d_light_enable", F_light_enable, 2, 1},
        {"d3d_set_lighting", F_set_lighting, 1, 1},
    };
    add_builtins(builtins, kEntries);
}

void register_draw_light_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries2[] = {
        {"draw_light_define_ambient", F_light_define_ambient, 1, 1},
        {"draw_light_define_direction", F_light_define_direction, 5, 1},
        {"draw_light_define_point", F_light_define_point, 6, 1},
        {"draw_light_enable", F_light_enable, 2, 1},
        {"draw_set_lighting", F_set_lighting, 1, 1},
        {"draw_light_get_ambient", F_draw_light_get_ambient, 0, 1},
        {"draw_light_get", F_draw_light_get, 1, 1},
        {"draw_get_lighting", F_draw_get_lighting, 0, 1},
    };
    add_builtins(builtins, kEntries2);
}
