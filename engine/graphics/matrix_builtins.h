#pragma once
// The matrix built-ins: matrices as one-row arrays of 16 reals (row-major, row vectors), the view,
// projection and world matrices, builders, products, frustum tests, and the script-side matrix
// stack whose entries combine as they are pushed.

#include "engine/code/builtin_registrar.h"
#include "engine/graphics/draw_state_types.h"

// matrix_get .. frustum_test_sphere.
void register_matrix_functions(const BuiltinContext& builtins);
// matrix_stack_push .. matrix_stack_is_empty.
void register_matrix_stack_functions(const BuiltinContext& builtins);

// The base entry becomes the identity and the stack holds only it.
void matrix_stack_clear_direct();
