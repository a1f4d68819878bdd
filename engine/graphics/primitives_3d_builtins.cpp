// The d3d primitive, shape and model built-ins: thin readers of their arguments over the
// builder, the shapes and the model table.

#include <string>

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/graphics/model_3d.h"
#include "engine/graphics/primitives_3d.h"
#include "engine/graphics/texture_handle.h"
#include "engine/io/file_builtins.h"
#include "engine/io/load_save.h"
#include "engine/support/support_file.h"

namespace {

// Gives every handler the one signature that the table at the end expects. The unused marks are
// needed because many handlers set no result and most never look at argc.
#define BUILTIN(name)                                                                                  \
    void name([[maybe_unused]] ScriptValue& result, CInstance*, CInstance*, [[maybe_unused]] int argc, \
              [[maybe_unused]] ScriptValue* args)

// Reads one argument as a float; colours, steps, types and model indices go through arg_int32
// instead.
float A(ScriptValue* args, int i) {
    return arg_float(args, i);
}
// Passes -1, the builder's value for no texture, so the u and v of later vertices have nothing to
// apply to.
BUILTIN(F_d3d_primitive_begin) {
    d3d_primitive_begin_direct(arg_int32(args, 0), -1);
}
// The handle may be a texture id or the address of a page entry, and d3d_primitive_begin_direct
// tells them apart by size.
BUILTIN(F_d3d_primitive_begin_texture) {
    d3d_primitive_begin_direct(arg_int32(args, 0), arg_texture_handle(args, 1));
}
BUILTIN(F_d3d_primitive_end) {
    d3d_primitive_end_direct();
}
BUILTIN(F_d3d_vertex) {
    d3d_vertex_direct(A(args, 0), A(args, 1), A(args, 2));
}
// The two trailing arguments are the colour and its alpha from 0 to 1; the colour is an integer
// with the channels packed into it.
BUILTIN(F_d3d_vertex_colour) {
    d3d_vertex_colour_direct(A(args, 0), A(args, 1), A(args, 2), arg_int32(args, 3), A(args, 4));
}
BUILTIN(F_d3d_vertex_texture) {
    d3d_vertex_texture_direct(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4));
}
// Arguments run in a fixed order in all the vertex handlers: position, then normal, then texture
// coordinates, then colour and alpha, each group left out where the name lacks it. Here u and v
// are 3 and 4, so colour moves to 5.
BUILTIN(F_d3d_vertex_texture_colour) {
    d3d_vertex_texture_colour_direct(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4),
                                     arg_int32(args, 5), A(args, 6));
}
BUILTIN(F_d3d_vertex_normal) {
    d3d_vertex_normal_direct(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4), A(args, 5));
}
BUILTIN(F_d3d_vertex_normal_colour) {
    d3d_vertex_normal_colour_direct(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4), A(args, 5),
                                    arg_int32(args, 6), A(args, 7));
}
BUILTIN(F_d3d_vertex_normal_texture) {
    d3d_vertex_normal_texture_direct(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4), A(args, 5),
                                     A(args, 6), A(args, 7));
}
// The full set of ten: the normal is 3 to 5, u and v are 6 and 7, colour is 8 and alpha 9.
BUILTIN(F_d3d_vertex_normal_texture_colour) {
    d3d_vertex_normal_texture_colour_direct(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4),
                                            A(args, 5), A(args, 6), A(args, 7), arg_int32(args, 8),
                                            A(args, 9));
}
// The shape handlers share their first nine arguments: two opposite corners, the texture at 6, and
// the horizontal and vertical repeats at 7 and 8.
BUILTIN(F_d3d_draw_block) {
    d3d_draw_block_direct(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4), A(args, 5),
                          arg_texture_handle(args, 6), A(args, 7), A(args, 8));
}
// After the shared nine come closed at 9 and steps at 10; the step count is passed on unchecked
// because angle_table limits it.
BUILTIN(F_d3d_draw_cylinder) {
    d3d_draw_cylinder_direct(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4), A(args, 5),
                             arg_texture_handle(args, 6), A(args, 7), A(args, 8), arg_bool(args, 9),
                             arg_int32(args, 10));
}
BUILTIN(F_d3d_draw_cone) {
    d3d_draw_cone_direct(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4), A(args, 5),
                         arg_texture_handle(args, 6), A(args, 7), A(args, 8), arg_bool(args, 9),
                         arg_int32(args, 10));
}
// An ellipsoid has no closed argument, so steps sits at 9 here, not at 10 as for the cylinder and
// cone.
BUILTIN(F_d3d_draw_ellipsoid) {
    d3d_draw_ellipsoid_direct(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4), A(args, 5),
                              arg_texture_handle(args, 6), A(args, 7), A(args, 8), arg_int32(args, 9));
}
BUILTIN(F_d3d_draw_wall) {
    d3d_draw_wall_direct(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4), A(args, 5),
                         arg_texture_handle(args, 6), A(args, 7), A(args, 8));
}
BUILTIN(F_d3d_draw_floor) {
    d3d_draw_floor_direct(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4), A(args, 5),
                          arg_texture_handle(args, 6), A(args, 7), A(args, 8));
}
// Appends a command of the kind from the arguments after the model index: integers (colours,
// closed, steps) read as integers, the rest as single-precision floats.
void AddCommand(ScriptValue* args, int argc, int32_t kind) {
    // Ten slots fit the longest commands, which have eleven arguments with the model index. Slots
    // without an argument stay 0. A double holds every 32-bit integer exactly, so colours survive
    // the trip.
    double values[10] = {};
    const int count = argc - 1 < 10 ? argc - 1 : 10;
    for (int k = 0; k < count; ++k) {
        // For kinds 11 and 12, the cylinder and cone, value 8 is args[9], the closed flag, stored
        // as 1 or 0. The kind must be tested too, since value 8 means something else in others:
        // the steps of an ellipsoid, for example.
        if (kind == 11 || kind == 12 ? k == 8 : false)
            values[k] = arg_bool(args, 1 + k) ? 1 : 0;
        else if (model_value_is_integer(kind, k))
            values[k] = arg_int32(args, 1 + k);
        else
            values[k] = arg_float(args, 1 + k);
    }
    // Only count values are meaningful to the receiver; a command with just the model index passes
    // a count of 0.
    d3d_model_add_direct(arg_int32(args, 0), kind, values, count);
}
// This and the fifteen handlers after it differ only in the kind, numbered 0 to 15. The number
// also steers AddCommand's choice of how to read each argument, so renumbering one means changing
// that code and the model code together.
BUILTIN(F_d3d_model_primitive_begin) {
    AddCommand(args, argc, 0);
}
BUILTIN(F_d3d_model_primitive_end) {
    AddCommand(args, argc, 1);
}
// Kinds 2 to 9 mirror the eight direct vertex functions, with the same values moved up one place
// by the model index.
BUILTIN(F_d3d_model_vertex) {
    AddCommand(args, argc, 2);
}
BUILTIN(F_d3d_model_vertex_colour) {
    AddCommand(args, argc, 3);
}
BUILTIN(F_d3d_model_vertex_texture) {
    AddCommand(args, argc, 4);
}
BUILTIN(F_d3d_model_vertex_texture_colour) {
    AddCommand(args, argc, 5);
}
BUILTIN(F_d3d_model_vertex_normal) {
    AddCommand(args, argc, 6);
}
BUILTIN(F_d3d_model_vertex_normal_colour) {
    AddCommand(args, argc, 7);
}
BUILTIN(F_d3d_model_vertex_normal_texture) {
    AddCommand(args, argc, 8);
}
BUILTIN(F_d3d_model_vertex_normal_texture_colour) {
    AddCommand(args, argc, 9);
}
// The model shapes take no texture, unlike the d3d_draw ones. The repeats follow the corners
// directly as values 6 and 7, and the texture is chosen when the model is drawn.
BUILTIN(F_d3d_model_block) {
    AddCommand(args, argc, 10);
}
// Values 0 to 5 are the corners, 6 and 7 the repeats, 8 the closed flag and 9 the steps.
BUILTIN(F_d3d_model_cylinder) {
    AddCommand(args, argc, 11);
}
BUILTIN(F_d3d_model_cone) {
    AddCommand(args, argc, 12);
}
BUILTIN(F_d3d_model_ellipsoid) {
    AddCommand(args, argc, 13);
}
BUILTIN(F_d3d_model_wall) {
    AddCommand(args, argc, 14);
}
BUILTIN(F_d3d_model_floor) {
    AddCommand(args, argc, 15);
}
// The new model's index goes back to the script as a real; the other model handlers take it as
// argument 0.
BUILTIN(F_d3d_model_create) {
    value_set_real(&result, double(d3d_model_create_direct()));
}

BUILTIN(F_d3d_model_destroy) {
    d3d_model_destroy_direct(arg_int32(args, 0));
}

BUILTIN(F_d3d_model_clear) {
    d3d_model_clear_direct(arg_int32(args, 0));
}

BUILTIN(F_d3d_model_load) {
    const char* name = arg_string(args, 1);
    std::string path;
    // The save area is searched first, so a saved file hides a bundled one of the same name.
    if (SaveFile_Exists(name))
        path = SavePath_Map(name);
    else if (BundleFile_Exists(name))
        path = BundlePath_Map(name);
    // Reached when neither place has the file, and also when a found name maps to no path. The
    // model is then left as it was.
    if (path.empty()) {
        DebugConsole.Output("d3d_model_load - unable to find file %s\n", name != nullptr ? name : "");
        value_set_real(&result, 0.0);
        return;
    }
    // The 1 means that a path was found; it is set before the model file is read.
    value_set_real(&result, 1.0);
    d3d_model_load_direct(arg_int32(args, 0), path.c_str());
}

BUILTIN(F_d3d_model_save) {
    const std::string path = SavePath_Map(arg_string(args, 1));
    if (path.empty()) return;
    // Must come before the save, so that a name with a new folder in it has somewhere to be
    // written.
    create_parent_directory(path.c_str());
    d3d_model_save_direct(arg_int32(args, 0), path.c_str());
}

BUILTIN(F_d3d_model_load_buffer) {
    DebugConsole.Output("Calling d3d_model_load_buffer");
    d3d_model_load_buffer_direct(arg_int32(args, 0), arg_int32(args, 1));
}

BUILTIN(F_d3d_model_save_buffer) {
    d3d_model_save_buffer_direct(arg_int32(args, 0), arg_int32(args, 1));
}

// Arguments 1 to 3 are the position, and argument 4 is the texture for the whole model, with -1
// for none.
BUILTIN(F_d3d_model_draw) {
    d3d_model_draw_direct(arg_int32(args, 0), A(args, 1), A(args, 2), A(args, 3),
                          arg_texture_handle(args, 4));
}

#undef BUILTIN

}  // namespace

void register_3d_primitive_functions(const BuiltinContext& builtins) {
    // The first number is how many arguments the handler reads, so it must grow with the highest
    // index used: the handler that reads up to args[10] is listed with 11. Each color name has a
    // colour twin pointing at the same handler, and the two rows must change together.
    static constexpr BuiltinEntry kEntries[] = {
        {"d3d_primitive_begin", F_d3d_primitive_begin, 1, 1},
        {"d3d_primitive_begin_texture", F_d3d_primitive_begin_texture, 2, 1},
        {"d3d_primitive_end", F_d3d_primitive_end, 0, 1},
        {"d3d_vertex", F_d3d_vertex, 3, 1},
        {"d3d_vertex_color", F_d3d_vertex_colour, 5, 1},
        {"d3d_vertex_colour", F_d3d_vertex_colour, 5, 1},
        {"d3d_vertex_texture", F_d3d_vertex_texture, 5, 1},
        {"d3d_vertex_texture_color", F_d3d_vertex_texture_colour, 7, 1},
        {"d3d_vertex_texture_colour", F_d3d_vertex_texture_colour, 7, 1},
        {"d3d_vertex_normal", F_d3d_vertex_normal, 6, 1},
        {"d3d_vertex_normal_color", F_d3d_vertex_normal_colour, 8, 1},
        {"d3d_vertex_normal_colour", F_d3d_vertex_normal_colour, 8, 1},
        {"d3d_vertex_normal_texture", F_d3d_vertex_normal_texture, 8, 1},
        {"d3d_vertex_normal_texture_color", F_d3d_vertex_normal_texture_colour, 10, 1},
        {"d3d_vertex_normal_texture_colour", F_d3d_vertex_normal_texture_colour, 10, 1},
        {"d3d_draw_block", F_d3d_draw_block, 9, 1},
        {"d3d_draw_cylinder", F_d3d_draw_cylinder, 11, 1},
        {"d3d_draw_cone", F_d3d_draw_cone, 11, 1},
        {"d3d_draw_ellipsoid", F_d3d_draw_ellipsoid, 10, 1},
        {"d3d_draw_wall", F_d3d_draw_wall, 9, 1},
        {"d3d_draw_floor", F_d3d_draw_floor, 9, 1},
        {"d3d_model_create", F_d3d_model_create, 0, 1},
        {"d3d_model_destroy", F_d3d_model_destroy, 1, 1},
        {"d3d_model_clear", F_d3d_model_clear, 1, 1},
        {"d3d_model_load", F_d3d_model_load, 2, 1},
        {"d3d_model_save", F_d3d_model_save, 2, 1},
        {"d3d_model_load_buffer", F_d3d_model_load_buffer, 2, 1},
        {"d3d_model_save_buffer", F_d3d_model_save_buffer, 2, 1},
        {"d3d_model_draw", F_d3d_model_draw, 5, 1},
        {"d3d_model_primitive_begin", F_d3d_model_primitive_begin, 2, 1},
        {"d3d_model_primitive_end", F_d3d_model_primitive_end, 1, 1},
        {"d3d_model_vertex", F_d3d_model_vertex, 4, 1},
        {"d3d_model_vertex_color", F_d3d_model_vertex_colour, 6, 1},
        {"d3d_model_vertex_colour", F_d3d_model_vertex_colour, 6, 1},
        {"d3d_model_vertex_texture", F_d3d_model_vertex_texture, 6, 1},
        {"d3d_model_vertex_texture_color", F_d3d_model_vertex_texture_colour, 8, 1},
        {"d3d_model_vertex_texture_colour", F_d3d_model_vertex_texture_colour, 8, 1},
        {"d3d_model_vertex_normal", F_d3d_model_vertex_normal, 7, 1},
        {"d3d_model_vertex_normal_color", F_d3d_model_vertex_normal_colour, 9, 1},
        {"d3d_model_vertex_normal_colour", F_d3d_model_vertex_normal_colour, 9, 1},
        {"d3d_model_vertex_normal_texture", F_d3d_model_vertex_normal_texture, 9, 1},
        {"d3d_model_vertex_normal_texture_color", F_d3d_model_vertex_normal_texture_colour, 11, 1},
        {"d3d_model_vertex_normal_texture_colour", F_d3d_model_vertex_normal_texture_colour, 11, 1},
        {"d3d_model_block", F_d3d_model_block, 9, 1},
        {"d3d_model_cylinder", F_d3d_model_cylinder, 11, 1},
        {"d3d_model_cone", F_d3d_model_cone, 11, 1},
        {"d3d_model_ellipsoid", F_d3d_model_ellipsoid, 10, 1},
        {"d3d_model_wall", F_d3d_model_wall, 9, 1},
        {"d3d_model_floor", F_d3d_model_floor, 9, 1},
    };
    add_builtins(builtins, kEntries);
}
