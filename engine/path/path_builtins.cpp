/*
 * Exposes paths to scripts: each routine reads its arguments, finds the path by index and hands
 * the work to CPath or the path table. A missing path gives queries a neutral value and makes the
 * setters and most point edits do nothing, while duplicating, assigning, appending, deleting and
 * drawing report an error. The two functions at the end register the routines under their script
 * names, the drawer separately from the rest.
 */
#include "engine/path/path_builtins.h"

#include "engine/code/builtin_registrar.h"

#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/path/path_table.h"

namespace {

// The path named by the first argument, or null.
CPath* path_arg(ScriptValue* args) {
    return Path_Get(arg_int32(args, 0));
}

// A path query: the value for an existing path, else the neutral value.
template <class Query>
void Answer(ScriptValue& result, ScriptValue* args, double neutral, Query query) {
    // Held as const, so a query cannot change the path. The result is widened to double whatever
    // type the query returns.
    const CPath* path = path_arg(args);
    result_set_real(result, path != nullptr ? double(query(*path)) : neutral);
}

}  // namespace

BUILTIN_ROUTINE(path_exists) {
    result_set_real(result, Path_IsValid(arg_int32(args, 0)) ? 1 : 0);
}

BUILTIN_ROUTINE(path_get_name) {
    result_set_text(result, Path_GetName(arg_int32(args, 0)));
}

// The -1 sets a missing path apart from an empty one, whose length is 0.
BUILTIN_ROUTINE(path_get_length) {
    Answer(result, args, -1, [](const CPath& p) { return p.get_length(); });
}

// The second argument multiplies the path's own time: 80 with 2 gives 160. The product is formed
// in double and then rounded to single precision.
BUILTIN_ROUTINE(path_get_time) {
    CPath* path = path_arg(args);
    result_set_real(result,
                    path != nullptr ? double(float(double(path->get_time()) * arg_real(args, 1))) : -1);
}

// May be something other than 0 or 1 for a path loaded from data, since loading keeps the stored
// value.
BUILTIN_ROUTINE(path_get_kind) {
    Answer(result, args, -1, [](const CPath& p) { return p.get_kind(); });
}

// A missing path answers 0, the same as an open one; path_exists tells them apart.
BUILTIN_ROUTINE(path_get_closed) {
    Answer(result, args, 0, [](const CPath& p) { return p.get_closed() ? 1 : 0; });
}

BUILTIN_ROUTINE(path_get_precision) {
    Answer(result, args, -1, [](const CPath& p) { return p.get_precision(); });
}

// Counts the control points, not the computed ones that smoothing adds.
BUILTIN_ROUTINE(path_get_number) {
    Answer(result, args, -1, [](const CPath& p) { return p.get_number(); });
}

// Two fallbacks apply: -1 for a missing path, and 0 for an existing path with n outside its
// points.
BUILTIN_ROUTINE(path_get_point_x) {
    const int32_t n = arg_int32(args, 1);
    Answer(result, args, -1, [n](const CPath& p) { return p.get_point(n).x; });
}

BUILTIN_ROUTINE(path_get_point_y) {
    const int32_t n = arg_int32(args, 1);
    Answer(result, args, -1, [n](const CPath& p) { return p.get_point(n).y; });
}

// An index outside the points gives speed 1, unlike the 0 of the coordinates; a missing path still
// gives -1.
BUILTIN_ROUTINE(path_get_point_speed) {
    const int32_t n = arg_int32(args, 1);
    Answer(result, args, -1, [n](const CPath& p) { return p.get_point(n).speed; });
}

// The position is a fraction of the length, not a point index: 0.5 is halfway by distance. Values
// below 0 or above 1 give the ends.
BUILTIN_ROUTINE(path_get_x) {
    const float t = arg_float(args, 1);
    Answer(result, args, -1, [t](const CPath& p) { return p.get_x(t); });
}

BUILTIN_ROUTINE(path_get_y) {
    const float t = arg_float(args, 1);
    Answer(result, args, -1, [t](const CPath& p) { return p.get_y(t); });
}

// Between computed points the speed is interpolated like the position. An existing path without
// points answers 100.
BUILTIN_ROUTINE(path_get_speed) {
    const float t = arg_float(args, 1);
    Answer(result, args, -1, [t](const CPath& p) { return p.get_speed(t); });
}

// With a missing path the second argument is not even read. Kinds other than 0 and 1 end up as 0,
// so a script cannot set the unusual values that loading may keep.
BUILTIN_ROUTINE(path_set_kind) {
    if (CPath* path = path_arg(args)) path->set_kind(arg_int32(args, 1));
}

BUILTIN_ROUTINE(path_set_closed) {
    if (CPath* path = path_arg(args)) path->set_closed(arg_bool(args, 1));
}

// Out-of-range values are clamped, not refused: 20 becomes 8. The setting shows just on smooth
// paths, since straight ones are built without it.
BUILTIN_ROUTINE(path_set_precision) {
    if (CPath* path = path_arg(args)) path->set_precision(arg_int32(args, 1));
}

BUILTIN_ROUTINE(path_add) {
    result_set_real(result, path_add_direct());
}

// The index is checked first, so a missing source reports its error and answers 0 without reaching
// the table call.
BUILTIN_ROUTINE(path_duplicate) {
    const int32_t index = arg_int32(args, 0);
    if (!Path_IsValid(index)) {
        builtin_error("Trying to duplicate non-existing path.");
        result_set_real(result, 0);
        return;
    }
    result_set_real(result, path_duplicate_direct(index));
}

// The table call does the checking itself here, and its false result becomes the error.
BUILTIN_ROUTINE(path_assign) {
    if (!path_assign_direct(arg_int32(args, 0), arg_int32(args, 1))) builtin_error("Error assigning a path.");
}

// The target is checked before the source, so when both are missing just the first message
// appears. Naming the same path twice is allowed and repeats its points.
BUILTIN_ROUTINE(path_append) {
    CPath* target = path_arg(args);
    if (target == nullptr) {
        builtin_error("Appending to non-existing path.");
        return;
    }
    const CPath* source = Path_Get(arg_int32(args, 1));
    if (source == nullptr) {
        builtin_error("Appending a non-existing path.");
        return;
    }
    target->append(source);
}

// Answers 1 or 0 by the table call's own success; a missing path also answers 0, but with an
// error.
BUILTIN_ROUTINE(path_delete) {
    const int32_t index = arg_int32(args, 0);
    if (!Path_IsValid(index)) {
        builtin_error("Trying to delete non-existing path.");
        result_set_real(result, 0);
        return;
    }
    result_set_real(result, path_delete_direct(index) ? 1 : 0);
}

// The new point's index, which add_point returns, is not passed on to the script.
BUILTIN_ROUTINE(path_add_point) {
    if (CPath* path = path_arg(args))
        path->add_point(arg_float(args, 1), arg_float(args, 2), arg_float(args, 3));
}

// An index equal to the number of points appends. Other indices outside the points are ignored
// without an error, as a missing path is.
BUILTIN_ROUTINE(path_insert_point) {
    if (CPath* path = path_arg(args))
        path->insert_point(arg_int32(args, 1), arg_float(args, 2), arg_float(args, 3), arg_float(args, 4));
}

// Replaces position and speed together, so a script changing one must pass the others' current
// values. The index must name an existing point.
BUILTIN_ROUTINE(path_change_point) {
    if (CPath* path = path_arg(args))
        path->change_point(arg_int32(args, 1), arg_float(args, 2), arg_float(args, 3), arg_float(args, 4));
}

BUILTIN_ROUTINE(path_delete_point) {
    if (CPath* path = path_arg(args)) path->delete_point(arg_int32(args, 1));
}

// Empties the path but leaves it in the table, so its index stays valid; path_delete is the call
// that removes it.
BUILTIN_ROUTINE(path_clear_points) {
    if (CPath* path = path_arg(args)) path->clear();
}

BUILTIN_ROUTINE(path_reverse) {
    if (CPath* path = path_arg(args)) path->reverse();
}

BUILTIN_ROUTINE(path_mirror) {
    if (CPath* path = path_arg(args)) path->mirror();
}

BUILTIN_ROUTINE(path_flip) {
    if (CPath* path = path_arg(args)) path->flip();
}

// The angle is in degrees, and the turn is about the centre of the control points' bounding box,
// not the path's start.
BUILTIN_ROUTINE(path_rotate) {
    if (CPath* path = path_arg(args)) path->rotate(arg_float(args, 1));
}

// Separate factors for x and y, about the same centre: 1 keeps the size and 2 doubles it.
BUILTIN_ROUTINE(path_rescale) {
    if (CPath* path = path_arg(args)) path->rescale(arg_float(args, 1), arg_float(args, 2));
}

// The arguments are offsets added to each control point, not a new position.
BUILTIN_ROUTINE(path_shift) {
    if (CPath* path = path_arg(args)) path->shift(arg_float(args, 1), arg_float(args, 2));
}

// The return on a missing path must come before the draw call, which uses the looked-up pointer
// unchecked. The last argument chooses absolute drawing; when false, the path is moved so that it
// starts at the given position.
BUILTIN_ROUTINE(draw_path) {
    const int32_t index = arg_int32(args, 0);
    if (!Path_IsValid(index)) {
        ShowRuntimeError("Trying to drawn non-existing path.", false);
        return;
    }
    Path_Get(index)->draw(arg_float(args, 1), arg_float(args, 2), arg_bool(args, 3));
}

// The number after each routine equals the count of arguments it reads, so it must change along
// with the routine. The last one is 0 for the queries and 1 for the routines that create, change
// or delete. Two script names, path_get_name and path_name, share one routine.
void register_path_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"path_exists", F_path_exists, 1, 0},
        {"path_get_name", F_path_get_name, 1, 0},
        {"path_name", F_path_get_name, 1, 0},
        {"path_get_length", F_path_get_length, 1, 0},
        {"path_get_time", F_path_get_time, 2, 0},
        {"path_get_kind", F_path_get_kind, 1, 0},
        {"path_get_closed", F_path_get_closed, 1, 0},
        {"path_get_precision", F_path_get_precision, 1, 0},
        {"path_get_number", F_path_get_number, 1, 0},
        {"path_get_point_x", F_path_get_point_x, 2, 0},
        {"path_get_point_y", F_path_get_point_y, 2, 0},
        {"path_get_point_speed", F_path_get_point_speed, 2, 0},
        {"path_get_x", F_path_get_x, 2, 0},
        {"path_get_y", F_path_get_y, 2, 0},
        {"path_get_speed", F_path_get_speed, 2, 0},
        {"path_set_kind", F_path_set_kind, 2, 1},
        {"path_set_closed", F_path_set_closed, 2, 1},
        {"path_set_precision", F_path_set_precision, 2, 1},
        {"path_add", F_path_add, 0, 1},
        {"path_duplicate", F_path_duplicate, 1, 1},
        {"path_assign", F_path_assign, 2, 1},
        {"path_append", F_path_append, 2, 1},
        {"path_delete", F_path_delete, 1, 1},
        {"path_add_point", F_path_add_point, 4, 1},
        {"path_insert_point", F_path_insert_point, 5, 1},
        {"path_change_point", F_path_change_point, 5, 1},
        {"path_delete_point", F_path_delete_point, 2, 1},
        {"path_clear_points", F_path_clear_points, 1, 1},
        {"path_reverse", F_path_reverse, 1, 1},
        {"path_mirror", F_path_mirror, 1, 1},
        {"path_flip", F_path_flip, 1, 1},
        {"path_rotate", F_path_rotate, 2, 1},
        {"path_rescale", F_path_rescale, 3, 1},
        {"path_shift", F_path_shift, 3, 1},
    };
    add_builtins(builtins, kEntries);
}

// The entry gives no fourth value, so that field takes its default.
void register_path_draw_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"draw_path", F_draw_path, 4},
    };
    add_builtins(builtins, kEntries);
}
