/*
 * Lets scripts work on cameras by id and on view variables by index. A routine starts its result
 * at -1, checks the argument count, finds the camera and then reads or writes it, so a failed call
 * leaves -1 and changes nothing. The view functions take another path: they go through the getter
 * or setter of the built-in variable with the matching name. The macros stamp out the repetitive
 * routines, and the registration at the end ties the script names to them.
 */
#include "engine/room/camera_builtins.h"

#include <string>

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/builtin_variable_table.h"
#include "engine/code/error_channel.h"
#include "engine/code/value_conversions.h"
#include "engine/room/camera.h"

namespace {

// The text is appended straight to the name, as in "camera_destroy() - wrong number of arguments".
// It returns void, which lets the routines report and leave in one return statement.
void report_count(const char* name, const char* text = "() - wrong number of arguments") {
    const std::string message = std::string(name) + text;
    ReportError(message.c_str(), false);
}

// The result starts at -1; a wrong count is reported; then the camera of the first argument.
CCamera* Camera(ScriptValue& result, int argc, ScriptValue* args, int count, const char* name) {
    // Setting -1 before the checks means that the early returns need no result of their own.
    // Setters never replace it, so they give -1 on success as well.
    result_set_real(result, -1);
    if (argc != count) {
        report_count(name);
        return nullptr;
    }
    // The count is checked before this read of args. An id that names no camera gives null here
    // without a report, and the callers then do nothing.
    return camera_manager_get(arg_int32(args, 0));
}

// The 16 entries of the first row of an array argument; false (reported) otherwise.
bool read_matrix(ScriptValue* value, float* m, const char* name) {
    // The kind is tested before the array pointer, and the pointer before the row count, since
    // each test depends on the one before it.
    if (value->kind_of() != VALUE_ARRAY || value->array == nullptr || value->array->row_count < 1) {
        ShowRuntimeError((std::string(name) + "() - array invalid (has it been created properly?)").c_str(),
                         false);
        return false;
    }
    const ArrayRow& row = value->array->rows[0];
    // The length must be exactly 16: a longer row is refused rather than cut. Further rows of the
    // array are ignored.
    if (row.length != 16) {
        ShowRuntimeError((std::string(name) + "() - must be 16 entries in array").c_str(), false);
        return false;
    }
    // Entries are narrowed from double to float, so a matrix read back may differ slightly from
    // the one the script passed in.
    for (int i = 0; i < 16; ++i) m[i] = float(value_to_real(&row.items[i]));
    return true;
}

void result_matrix(ScriptValue& result, const float* m) {
    double values[16];
    // The entries keep the order in which the camera stores them, so an array from a matrix getter
    // can be given to the matching setter unchanged.
    for (int i = 0; i < 16; ++i) values[i] = double(m[i]);
    result_set_real_array(result, values, 16);
}

// The view variable of that name for the view index of the first argument.
void view_get(ScriptValue& result, int argc, ScriptValue* args, const char* variable, const char* name) {
    result_set_real(result, -1);
    if (argc != 1) return report_count(name);
    // The name leads to the variable's own routine, so the function form and the variable share
    // one implementation. For example view_get_xport(0) calls the getter of view_xport with index
    // 0. Without an entry or a getter the result stays -1.
    const RVariableRoutine* v = builtin_variable_entry(builtin_variable_find(variable));
    if (v != nullptr && v->getter != nullptr) v->getter(nullptr, arg_int32(args, 0), &result);
}

void view_set(ScriptValue& result, int argc, ScriptValue* args, const char* variable, const char* name) {
    result_set_real(result, -1);
    if (argc != 2) return report_count(name);
    const RVariableRoutine* v = builtin_variable_entry(builtin_variable_find(variable));
    // The value is converted to a real before it is handed on, whatever kind the script passed, so
    // the setter has to cope with a real even for a flag or an id.
    ScriptValue value(arg_real(args, 1));
    if (v != nullptr && v->setter != nullptr) v->setter(nullptr, arg_int32(args, 0), &value);
}

}  // namespace

BUILTIN_ROUTINE(camera_create) {
    result_set_real(result, -1);
    if (argc != 0) return report_count("camera_create", "() - doesn't take any arguments");
    // The new camera has identity matrices until a script sets them or an update rebuilds them
    // from the rectangle.
    result_set_real(result, Camera_Create()->id);
}

BUILTIN_ROUTINE(camera_create_view) {
    result_set_real(result, -1);
    if (argc < 4) return report_count("camera_create_view", "() - must have at least 4 arguments");
    // Trailing arguments are optional from the fifth on. With five arguments the angle is taken,
    // the target is -1 (no following), both speeds are -1 and both borders 0. Arguments past the
    // tenth are ignored.
    const auto opt = [&](int i, float fallback) { return argc > i ? arg_float(args, i) : fallback; };
    const CCamera* c = camera_create_view(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2),
                                          arg_float(args, 3), opt(4, 0), argc > 5 ? arg_int32(args, 5) : -1,
                                          opt(6, -1), opt(7, -1), opt(8, 0), opt(9, 0));
    result_set_real(result, c->id);
}

BUILTIN_ROUTINE(camera_destroy) {
    // The camera is looked up first so that a wrong count is reported. Nothing may use c after the
    // destroy call, which frees it.
    if (const CCamera* c = Camera(result, argc, args, 1, "camera_destroy")) camera_manager_destroy(c->id);
}

BUILTIN_ROUTINE(camera_apply) {
    // Sends the camera's matrices to the transforms but does not make it the active camera.
    if (const CCamera* c = Camera(result, argc, args, 1, "camera_apply")) c->apply();
}

BUILTIN_ROUTINE(camera_get_active) {
    result_set_real(result, -1);
    if (argc != 0) return report_count("camera_get_active");
    if (const CCamera* c = camera_manager_get_active()) result_set_real(result, c->id);
}

BUILTIN_ROUTINE(camera_get_default) {
    result_set_real(result, -1);
    if (argc != 0) return report_count("camera_get_default");
    // The stored id is resolved to a camera instead of being returned directly, so the id of a
    // destroyed default reads as -1.
    if (const CCamera* c = camera_manager_get(camera_get_default_id())) result_set_real(result, c->id);
}

BUILTIN_ROUTINE(camera_set_default) {
    // Only an existing camera can become the default; passing -1 finds none and keeps the present
    // one.
    if (const CCamera* c = Camera(result, argc, args, 1, "camera_set_default")) camera_set_default_id(c->id);
}

BUILTIN_ROUTINE(camera_set_view_mat) {
    float m[16];
    // The array is read only once the camera is found, so an unknown id hides any problem with the
    // matrix. The matrix takes effect at once, but a later rebuild, for a followed target or a
    // changed rectangle, writes over it.
    if (CCamera* c = Camera(result, argc, args, 2, "camera_set_view_mat"))
        if (read_matrix(&args[1], m, "camera_set_view_mat")) c->set_view_mat(m);
}

BUILTIN_ROUTINE(camera_set_proj_mat) {
    float m[16];
    // The new projection also decides the camera's kind from here on: a non-zero entry 11 makes
    // apply and rebuild treat it as perspective.
    if (CCamera* c = Camera(result, argc, args, 2, "camera_set_proj_mat"))
        if (read_matrix(&args[1], m, "camera_set_proj_mat")) c->set_proj_mat(m);
}

BUILTIN_ROUTINE(camera_get_view_mat) {
    if (const CCamera* c = Camera(result, argc, args, 1, "camera_get_view_mat"))
        result_matrix(result, c->view);
}

BUILTIN_ROUTINE(camera_get_proj_mat) {
    // This is the stored projection, without the y flip that apply adds on the way to the
    // transforms.
    if (const CCamera* c = Camera(result, argc, args, 1, "camera_get_proj_mat"))
        result_matrix(result, c->proj);
}

// Setters of one value (read as int32 or float) and of two floats; getters of one field.
#define CAMERA_SET_INT(fn, field)                                                           \
    BUILTIN_ROUTINE(fn) {                                                                   \
        if (CCamera* c = Camera(result, argc, args, 2, #fn)) c->field = arg_int32(args, 1); \
    }
// mark is true for fields that the matrices are built from. Those matrices only follow at the
// camera's next rebuild, so applying the camera directly after a move still uses the old ones.
// Speeds and borders are read afresh when a target is followed and need no mark.
#define CAMERA_SET_PAIR(fn, a, b, mark)                        \
    BUILTIN_ROUTINE(fn) {                                      \
        if (CCamera* c = Camera(result, argc, args, 3, #fn)) { \
            c->a = arg_float(args, 1);                         \
            c->b = arg_float(args, 2);                         \
            if (mark) c->changed = true;                       \
        }                                                      \
    }
// Floats widen to double exactly, so a stored 0.1 reads back as about 0.10000000149.
#define CAMERA_GET(fn, field)                                      \
    BUILTIN_ROUTINE(fn) {                                          \
        if (const CCamera* c = Camera(result, argc, args, 1, #fn)) \
            result_set_real(result, double(c->field));             \
    }

// A script of -1 means none, and a negative target stops the following. An update script that is
// set takes precedence over a target.
CAMERA_SET_INT(camera_set_update_script, update_script)
CAMERA_SET_INT(camera_set_begin_script, begin_script)
CAMERA_SET_INT(camera_set_end_script, end_script)
CAMERA_SET_INT(camera_set_view_target, target)
CAMERA_SET_PAIR(camera_set_view_pos, x, y, true)
CAMERA_SET_PAIR(camera_set_view_size, width, height, true)
CAMERA_SET_PAIR(camera_set_view_speed, speed_x, speed_y, false)
CAMERA_SET_PAIR(camera_set_view_border, border_x, border_y, false)

BUILTIN_ROUTINE(camera_set_view_angle) {
    if (CCamera* c = Camera(result, argc, args, 2, "camera_set_view_angle")) {
        // The angle is stored as given, in degrees and without wrapping. It shapes the up vector
        // of the view matrix, which is why the change is marked for a rebuild.
        c->angle = arg_float(args, 1);
        c->changed = true;
    }
}

// These read the stored fields, not the matrices. After a script has set its own matrices the
// rectangle and angle still show the old numbers.
CAMERA_GET(camera_get_update_script, update_script)
CAMERA_GET(camera_get_begin_script, begin_script)
CAMERA_GET(camera_get_end_script, end_script)
CAMERA_GET(camera_get_view_x, x)
CAMERA_GET(camera_get_view_y, y)
CAMERA_GET(camera_get_view_width, width)
CAMERA_GET(camera_get_view_height, height)
CAMERA_GET(camera_get_view_speed_x, speed_x)
CAMERA_GET(camera_get_view_speed_y, speed_y)
CAMERA_GET(camera_get_view_border_x, border_x)
CAMERA_GET(camera_get_view_border_y, border_y)
CAMERA_GET(camera_get_view_angle, angle)
CAMERA_GET(camera_get_view_target, target)
#undef CAMERA_SET_INT
#undef CAMERA_SET_PAIR
#undef CAMERA_GET

#define VIEW_ACCESS(field)                                                \
    BUILTIN_ROUTINE(view_get_##field) {                                   \
        view_get(result, argc, args, "view_" #field, "view_get_" #field); \
    }                                                                     \
    BUILTIN_ROUTINE(view_set_##field) {                                   \
        view_set(result, argc, args, "view_" #field, "view_set_" #field); \
    }
VIEW_ACCESS(camera)
VIEW_ACCESS(visible)
VIEW_ACCESS(xport)
VIEW_ACCESS(yport)
VIEW_ACCESS(wport)
VIEW_ACCESS(hport)
VIEW_ACCESS(surface_id)
#undef VIEW_ACCESS

void register_camera_functions(const BuiltinContext& builtins) {
    // The order fixes the function-table indices.
    static constexpr BuiltinEntry kEntries[] = {
        {"camera_create", F_camera_create, 0},
        {"camera_create_view", F_camera_create_view, 4},
        {"camera_destroy", F_camera_destroy, 1},
        {"camera_apply", F_camera_apply, 1},
        {"camera_get_active", F_camera_get_active, 0},
        {"camera_get_default", F_camera_get_default, 0},
        {"camera_set_default", F_camera_set_default, 1},
        {"camera_set_view_mat", F_camera_set_view_mat, 2},
        {"camera_set_proj_mat", F_camera_set_proj_mat, 2},
        {"camera_set_update_script", F_camera_set_update_script, 2},
        {"camera_set_begin_script", F_camera_set_begin_script, 2},
        {"camera_set_end_script", F_camera_set_end_script, 2},
        {"camera_set_view_pos", F_camera_set_view_pos, 3},
        {"camera_set_view_size", F_camera_set_view_size, 3},
        {"camera_set_view_speed", F_camera_set_view_speed, 3},
        {"camera_set_view_border", F_camera_set_view_border, 3},
        {"camera_set_view_angle", F_camera_set_view_angle, 2},
        {"camera_set_view_target", F_camera_set_view_target, 2},
        {"camera_get_view_mat", F_camera_get_view_mat, 1},
        {"camera_get_proj_mat", F_camera_get_proj_mat, 1},
        {"camera_get_update_script", F_camera_get_update_script, 1},
        {"camera_get_begin_script", F_camera_get_begin_script, 1},
        {"camera_get_end_script", F_camera_get_end_script, 1},
        {"camera_get_view_x", F_camera_get_view_x, 1},
        {"camera_get_view_y", F_camera_get_view_y, 1},
        {"camera_get_view_width", F_camera_get_view_width, 1},
        {"camera_get_view_height", F_camera_get_view_height, 1},
        {"camera_get_view_speed_x", F_camera_get_view_speed_x, 1},
        {"camera_get_view_speed_y", F_camera_get_view_speed_y, 1},
        {"camera_get_view_border_x", F_camera_get_view_border_x, 1},
        {"camera_get_view_border_y", F_camera_get_view_border_y, 1},
        {"camera_get_view_angle", F_camera_get_view_angle, 1},
        {"camera_get_view_target", F_camera_get_view_target, 1},
        {"view_get_camera", F_view_get_camera, 1},
        {"view_get_visible", F_view_get_visible, 1},
        {"view_get_xport", F_view_get_xport, 1},
        {"view_get_yport", F_view_get_yport, 1},
        {"view_get_wport", F_view_get_wport, 1},
        {"view_get_hport", F_view_get_hport, 1},
        {"view_get_surface_id", F_view_get_surface_id, 1},
        {"view_set_camera", F_view_set_camera, 2},
        {"view_set_visible", F_view_set_visible, 2},
        {"view_set_xport", F_view_set_xport, 2},
        {"view_set_yport", F_view_set_yport, 2},
        {"view_set_wport", F_view_set_wport, 2},
        {"view_set_hport", F_view_set_hport, 2},
        {"view_set_surface_id", F_view_set_surface_id, 2},
    };
    // The number in an entry matches the count its routine checks; for camera_create_view it is
    // the minimum of four. A changed signature needs both places updated. The table is static, so
    // it outlives this call.
    add_builtins(builtins, kEntries);
}
