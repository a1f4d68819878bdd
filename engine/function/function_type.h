/*
 * Declares the routines that test and convert script values and that measure, read, write,
 * compare, create and copy arrays.
 */
#pragma once
// Type, conversion and array built-ins of the "Math.." group.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(is_bool);
BUILTIN_ROUTINE(is_real);
BUILTIN_ROUTINE(is_string);
BUILTIN_ROUTINE(is_array);
BUILTIN_ROUTINE(is_undefined);
BUILTIN_ROUTINE(is_int32);
BUILTIN_ROUTINE(is_int64);
BUILTIN_ROUTINE(is_ptr);
BUILTIN_ROUTINE(is_vec3);
BUILTIN_ROUTINE(is_vec4);
BUILTIN_ROUTINE(is_matrix);
BUILTIN_ROUTINE(typeof);
BUILTIN_ROUTINE(real);
BUILTIN_ROUTINE(string);
BUILTIN_ROUTINE(int64);
BUILTIN_ROUTINE(ptr);

BUILTIN_ROUTINE(array_length_1d);
BUILTIN_ROUTINE(array_length_2d);
BUILTIN_ROUTINE(array_height_2d);
BUILTIN_ROUTINE(array_get);
BUILTIN_ROUTINE(array_set);
// The _pre forms answer with the value just stored, the _post forms with the element as it was
// before the store.
BUILTIN_ROUTINE(array_set_pre);
BUILTIN_ROUTINE(array_set_post);
BUILTIN_ROUTINE(array_get_2D);
BUILTIN_ROUTINE(array_set_2D);
BUILTIN_ROUTINE(array_set_2D_pre);
BUILTIN_ROUTINE(array_set_2D_post);
BUILTIN_ROUTINE(array_equals);
BUILTIN_ROUTINE(array_create);
BUILTIN_ROUTINE(array_copy);
