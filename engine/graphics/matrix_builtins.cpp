/*
 * Gives scripts matrix building, products, access to the view, projection and world matrices, a
 * frustum test and a matrix stack. Matrices come in through read_matrix and leave through
 * result_matrix, as sixteen numbers. The frustum planes and the stack stay in g_graphics.matrices
 * between calls. frustum_test_sphere uses the planes that frustum_build stored, so a script must
 * build them again after it changes the view or the projection.
 */
#include "engine/graphics/matrix_builtins.h"

#include <cmath>
#include <cstring>

#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_common.h"
#include "engine/code/value_conversions.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/transforms.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
// The value of the rounded float above written out as a double, not the closer quotient
// 0.01745329252. The field of view is multiplied in double and rounded to float once.
constexpr double kFovDegToRad = 0.01745329238474369;

// Planes left, right, top, bottom, near, far as (a, b, c, d).

void Fatal(const char* text) {
    // Callers return straight after this, so none of them relies on the report not coming back.
    ShowRuntimeError(text, true);
}

// The pointer is tested as well as the kind because first_row_length and read_matrix follow it
// unchecked.
bool IsArray(const ScriptValue& value) {
    return value.kind_of() == VALUE_ARRAY && value.array != nullptr;
}

// The first row's length of an array value, -1 for no rows.
int first_row_length(const ScriptValue& value) {
    return value.array->row_count > 0 ? value.array->rows[0].length : -1;
}

// The 16 numbers of an array whose first row holds exactly 16 elements; false otherwise.
bool read_matrix(ScriptValue& value, float* m) {
    // IsArray must come first, since first_row_length follows the array pointer. An array without
    // rows gives -1 and is refused here too. On refusal m is not written, which matrix_stack_set
    // relies on.
    if (!IsArray(value) || first_row_length(value) != 16) return false;
    ScriptValue* items = value.array->rows[0].items;
    for (int i = 0; i < 16; ++i) m[i] = float(value_to_real(&items[i]));
    return true;
}

void result_matrix(ScriptValue& result, const float* m) {
    double values[16];
    for (int i = 0; i < 16; ++i) values[i] = double(m[i]);
    result_set_real_array(result, values, 16);
}

// Slot of a matrix type (0 view, 1 projection, 2 world); false after the fatal report.
bool matrix_type(ScriptValue* args, int* slot) {
    const int32_t type = arg_int32(args, 0);
    // The unsigned comparison refuses negative types as well.
    if (uint32_t(type) > 2) {
        Fatal("Illegal matrix type");
        return false;
    }
    *slot = type;
    return true;
}

BUILTIN_ROUTINE(matrix_get) {
    int slot = 0;
    if (!matrix_type(args, &slot)) return;
    float m[16];
    get_transform_matrix(slot, m);
    result_matrix(result, m);
}

BUILTIN_ROUTINE(matrix_set) {
    int slot = 0;
    if (!matrix_type(args, &slot)) return;
    float m[16];
    // The matrix is checked before anything changes, so a refused one neither marks the view
    // bounds nor replaces a transform.
    if (!read_matrix(args[1], m)) return Fatal("Illegal matrix");
    if (slot == kSlotWorld) mark_view_bounds_dirty();
    set_transform_matrix(slot, m);
}

BUILTIN_ROUTINE(matrix_build_identity) {
    float m[16];
    matrix_set_identity(m);
    result_matrix(result, m);
}

// Takes a position, three angles in degrees and three scales. A point is turned about y, then x,
// then z, after that scaled and last moved. The scales multiply columns, so they act on the axes
// after the turn: with a z angle of 90 and an x scale of 2, the point (0, 1, 0) lands on (2, 0,
// 0).
BUILTIN_ROUTINE(matrix_build) {
    if (argc != 9) return Fatal("Illegal argument count or type");
    float a[9];
    for (int i = 0; i < 9; ++i) a[i] = arg_float(args, i);
    const double rx = a[3] * kDegToRad, ry = a[4] * kDegToRad, rz = a[5] * kDegToRad;
    const double sx = std::sin(rx), cx = std::cos(rx), sy = std::sin(ry), cy = std::cos(ry);
    const double sz = std::sin(rz), cz = std::cos(rz);
    const double xs = a[6], ys = a[7], zs = a[8];
    // Starting from zeros leaves the fourth column as 0, 0, 0, 1 once m[15] is set.
    float m[16] = {};
    m[0] = float((cz * cy + sy * sx * sz) * xs);
    m[1] = float((sy * sx * cz - sz * cy) * ys);
    m[2] = float(sy * cx * zs);
    m[4] = float(sz * cx * xs);
    m[5] = float(cz * cx * ys);
    m[6] = float(-sx * zs);
    m[8] = float((sx * sz * cy - cz * sy) * xs);
    m[9] = float((sx * cz * cy + sz * sy) * ys);
    m[10] = float(cy * cx * zs);
    m[12] = a[0], m[13] = a[1], m[14] = a[2];
    m[15] = 1.0f;
    result_matrix(result, m);
}

BUILTIN_ROUTINE(matrix_build_lookat) {
    float a[9];
    for (int i = 0; i < 9; ++i) a[i] = arg_float(args, i);
    float m[16];
    matrix_build_lookat_direct(m, {a[0], a[1], a[2]}, {a[3], a[4], a[5]}, {a[6], a[7], a[8]});
    result_matrix(result, m);
}

BUILTIN_ROUTINE(matrix_build_projection_ortho) {
    float m[16];
    matrix_build_projection_ortho_direct(m, arg_float(args, 0), arg_float(args, 1), arg_float(args, 2),
                                         arg_float(args, 3));
    result_matrix(result, m);
}

BUILTIN_ROUTINE(matrix_build_projection_perspective) {
    // The worker would quietly give the identity for a zero size, so the error has to be raised
    // here. Equal near and far distances are not reported and do give the identity.
    const float w = arg_float(args, 0), h = arg_float(args, 1);
    if (w == 0.0f || h == 0.0f)
        return Fatal("matrix_build_projection_perspective() - can't have width or height of zero");
    float m[16];
    matrix_build_projection_perspective_direct(m, w, h, arg_float(args, 2), arg_float(args, 3));
    result_matrix(result, m);
}

BUILTIN_ROUTINE(matrix_build_projection_perspective_fov) {
    const float fov = arg_float(args, 0), aspect = arg_float(args, 1);
    if (fov == 0.0f || aspect == 0.0f)
        return Fatal("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
    float m[16];
    // Scripts give the angle in degrees, the worker expects radians.
    matrix_build_projection_perspective_fov_direct(m, float(fov * kFovDegToRad), aspect, arg_float(args, 2),
                                                   arg_float(args, 3));
    result_matrix(result, m);
}

BUILTIN_ROUTINE(matrix_multiply) {
    if (argc != 2) return Fatal("Illegal argument count");
    // A value that is no array and an array of the wrong length are told apart by their messages.
    if (!IsArray(args[0]) || !IsArray(args[1])) return Fatal("Illegal argument type");
    float a[16], b[16], m[16];
    if (!read_matrix(args[0], a) || !read_matrix(args[1], b)) return Fatal("Illegal matrix");
    matrix_multiply_4x4(m, a, b);
    result_matrix(result, m);
}

BUILTIN_ROUTINE(matrix_transform_vertex) {
    if (!IsArray(args[0])) return Fatal("Illegal argument type");
    // A first row shorter than 16 is refused like the other matrix built-ins do.
    float m[16];
    if (!read_matrix(args[0], m)) return Fatal("Illegal matrix");
    // The point counts as having a fourth coordinate of 1, so the translation applies: with the
    // identity and m[12] = 10, (1, 2, 3) becomes (11, 2, 3). The fourth column is not used, so a
    // projection matrix gives coordinates before the division by w.
    const double x = arg_float(args, 1), y = arg_float(args, 2), z = arg_float(args, 3);
    const double values[3] = {float(x * m[0] + y * m[4] + z * m[8] + m[12]),
                              float(x * m[1] + y * m[5] + z * m[9] + m[13]),
                              float(x * m[2] + y * m[6] + z * m[10] + m[14])};
    result_set_real_array(result, values, 3);
}

BUILTIN_ROUTINE(frustum_build) {
    float view[16], projection[16], m[16];
    get_transform_matrix(kSlotView, view);
    get_transform_matrix(kSlotProjection, projection);
    matrix_multiply_4x4(m, view, projection);
    // With row vectors, clip x, y, z and w are the products of a point with columns 0 to 3, so
    // col(j, i) is coefficient i of clip coordinate j.
    const auto col = [&m](int j, int i) { return m[4 * i + j]; };
    // A point is inside when x and y lie between -w and w and z between 0 and w. Each plane is one
    // of these conditions written as a sum that is not negative inside; since depth starts at 0,
    // the near plane is column 2 alone.
    for (int i = 0; i < 4; ++i) {
        g_graphics.matrices.frustum[0][i] = col(0, i) + col(3, i);
        g_graphics.matrices.frustum[1][i] = col(3, i) - col(0, i);
        g_graphics.matrices.frustum[2][i] = col(3, i) - col(1, i);
        g_graphics.matrices.frustum[3][i] = col(1, i) + col(3, i);
        g_graphics.matrices.frustum[4][i] = col(2, i);
        g_graphics.matrices.frustum[5][i] = col(3, i) - col(2, i);
    }
    // The whole plane is scaled, d included, so that a plane's value at a point is its distance.
    for (float* plane : g_graphics.matrices.frustum) {
        const float k = 1.0f / std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        plane[0] *= k, plane[1] *= k, plane[2] *= k, plane[3] *= k;
    }
    result_set_real(result, 0);
}

BUILTIN_ROUTINE(frustum_test_sphere) {
    const float x = arg_float(args, 0), y = arg_float(args, 1), z = arg_float(args, 2),
                r = arg_float(args, 3);
    // The planes face inwards, so d is the distance to the inner side plus the radius. With a
    // distance of -3, a radius of 2 gives -1 and the sphere is out, while a radius of 3 gives 0
    // and it counts as in. A sphere beyond a corner can pass all six tests without being visible.
    for (const float* p : g_graphics.matrices.frustum) {
        float d = p[0] * x;
        d = d + p[1] * y;
        d = d + p[2] * z;
        d = d + p[3];
        d = d + r;
        if (d < 0.0f) return result_set_real(result, 0);
    }
    result_set_real(result, 1);
}

// Matrix stack.

BUILTIN_ROUTINE(matrix_stack_push) {
    // The index names the entry in use, so the last one allowed is kMatrixStackSize - 1, with the
    // base entry counted.
    if (g_graphics.matrices.top >= kMatrixStackSize - 1) return Fatal("matrix_stack_push() - stack is full");
    const float* below = g_graphics.matrices.stack[g_graphics.matrices.top];
    float* top = g_graphics.matrices.stack[g_graphics.matrices.top + 1];
    if (argc == 0) {
        std::memcpy(top, below, 16 * sizeof(float));
    } else if (IsArray(args[0])) {
        float m[16];
        if (!read_matrix(args[0], m)) return Fatal("matrix_stack_multiply() - matrix not valid");
        // With row vectors the pushed matrix acts on a point first and everything below it
        // afterwards.
        matrix_multiply_4x4(top, m, below);
    } else {
        // A refused push leaves the stack as it was.
        return ShowRuntimeError("matrix_stack_push() - argument must be matrix", false);
    }
    // The index moves once the new entry is complete, so the early returns above do not expose a
    // half-made one.
    ++g_graphics.matrices.top;
}

BUILTIN_ROUTINE(matrix_stack_pop) {
    // Popping the base entry would leave the index at -1; the clear puts it back to 0 with an
    // identity there. A pop from 1 to 0 keeps the base as it was.
    if (--g_graphics.matrices.top < 0) matrix_stack_clear_direct();
}

BUILTIN_ROUTINE(matrix_stack_set) {
    if (argc != 1 || !IsArray(args[0])) return ShowRuntimeError("matrix_stack_set() - expects matrix", false);
    // Replaces the current entry without combining it with the one below.
    if (!read_matrix(args[0], g_graphics.matrices.stack[g_graphics.matrices.top]))
        Fatal("matrix_stack_set() - Illegal matrix");
}

BUILTIN_ROUTINE(matrix_stack_clear) {
    matrix_stack_clear_direct();
}

BUILTIN_ROUTINE(matrix_stack_top) {
    result_matrix(result, g_graphics.matrices.stack[g_graphics.matrices.top]);
}

BUILTIN_ROUTINE(matrix_stack_is_empty) {
    // Empty means that the index is at the base, even when matrix_stack_set has put another matrix
    // there.
    result_set_real(result, g_graphics.matrices.top == 0 ? 1 : 0);
}

}  // namespace

void matrix_stack_clear_direct() {
    // Entries above the base keep old numbers, which does no harm because a push fills its slot
    // before the index reaches it.
    matrix_set_identity(g_graphics.matrices.stack[0]);
    g_graphics.matrices.top = 0;
}

void register_matrix_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"matrix_get", F_matrix_get, 1, 1},
        {"matrix_set", F_matrix_set, 2, 1},
        {"matrix_build_identity", F_matrix_build_identity, 0, 1},
        {"matrix_build", F_matrix_build, 9, 1},
        {"matrix_build_lookat", F_matrix_build_lookat, 9, 1},
        {"matrix_build_projection_ortho", F_matrix_build_projection_ortho, 4, 1},
        {"matrix_build_projection_perspective", F_matrix_build_projection_perspective, 4, 1},
        {"matrix_build_projection_perspective_fov", F_matrix_build_projection_perspective_fov, 4, 1},
        {"matrix_multiply", F_matrix_multiply, 2, 1},
        {"matrix_transform_vertex", F_matrix_transform_vertex, 4, 1},
        {"frustum_build", F_frustum_build, 0, 1},
        {"frustum_test_sphere", F_frustum_test_sphere, 4, 1},
    };
    add_builtins(builtins, kEntries);
}

void register_matrix_stack_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries2[] = {
        {"matrix_stack_push", F_matrix_stack_push, 0, 1},
        {"matrix_stack_pop", F_matrix_stack_pop, 0, 1},
        {"matrix_stack_set", F_matrix_stack_set, 1, 1},
        {"matrix_stack_clear", F_matrix_stack_clear, 0, 1},
        {"matrix_stack_top", F_matrix_stack_top, 0, 1},
        {"matrix_stack_is_empty", F_matrix_stack_is_empty, 0, 1},
    };
    add_builtins(builtins, kEntries2);
}
