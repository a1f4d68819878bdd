/*
 * Declares the group's built-ins in two forms, typed functions that take and return plain values
 * and table routines that read their arguments from script values, together with the function that
 * registers the group.
 */
#pragma once
// Random-number and maths built-ins of the "Math.." group and their direct variants, which the
// compiled game calls with plain arguments. Degree conversions use the single-precision pi.

#include <cstdint>

#include "engine/code/function_common.h"

// A float cannot hold all these digits: the stored value is about 3.14159274, so a result based on
// it parts from one based on a double pi at the seventh decimal.
constexpr float kPiSingle = 3.14159265358979f;

// Random numbers.
int64_t random_int64_below(int64_t m);
double random_direct(double x);
double random_range_direct(double a, double b);
int64_t irandom_direct(int32_t n);
int32_t irandom_range_direct(int32_t a, int32_t b);
// Here args is an array of count pointers to values, as in min_direct and max_direct, while the
// table routines get their values side by side in one array.
void choose_direct(ScriptValue* result, int count, ScriptValue** args);
uint32_t randomize_direct();

// Maths.
double abs_direct(double x);
double degtorad_direct(double x);
// This function and the two below work on float parameters, so a double is rounded on the way in:
// 16777217 arrives as 16777216.
float point_direction_direct(float x1, float y1, float x2, float y2);
float lengthdir_x_direct(float len, float dir);
float lengthdir_y_direct(float len, float dir);
void min_direct(ScriptValue* result, int count, ScriptValue** args);
void max_direct(ScriptValue* result, int count, ScriptValue** args);
// Has the signature that qsort takes, so a and b point at elements.
int compare_reals_ascending(const void* a, const void* b);

// BUILTIN_ROUTINE(name) stands for the function F_name, the name used in the registration tables.
BUILTIN_ROUTINE(random);
BUILTIN_ROUTINE(random_range);
BUILTIN_ROUTINE(irandom);
BUILTIN_ROUTINE(irandom_range);
BUILTIN_ROUTINE(random_set_seed);
BUILTIN_ROUTINE(random_get_seed);
BUILTIN_ROUTINE(random_use_old_version);
BUILTIN_ROUTINE(randomize);
BUILTIN_ROUTINE(choose);

BUILTIN_ROUTINE(abs);
BUILTIN_ROUTINE(round);
BUILTIN_ROUTINE(floor);
BUILTIN_ROUTINE(ceil);
BUILTIN_ROUTINE(sign);
BUILTIN_ROUTINE(frac);
BUILTIN_ROUTINE(sqrt);
BUILTIN_ROUTINE(sqr);
BUILTIN_ROUTINE(exp);
BUILTIN_ROUTINE(ln);
BUILTIN_ROUTINE(log2);
BUILTIN_ROUTINE(log10);
BUILTIN_ROUTINE(power);
BUILTIN_ROUTINE(logn);
BUILTIN_ROUTINE(sin);
BUILTIN_ROUTINE(cos);
BUILTIN_ROUTINE(tan);
BUILTIN_ROUTINE(arcsin);
BUILTIN_ROUTINE(arccos);
BUILTIN_ROUTINE(arctan);
BUILTIN_ROUTINE(arctan2);
BUILTIN_ROUTINE(dsin);
BUILTIN_ROUTINE(dcos);
BUILTIN_ROUTINE(dtan);
BUILTIN_ROUTINE(darcsin);
BUILTIN_ROUTINE(darccos);
BUILTIN_ROUTINE(darctan);
BUILTIN_ROUTINE(darctan2);
BUILTIN_ROUTINE(degtorad);
BUILTIN_ROUTINE(radtodeg);
BUILTIN_ROUTINE(min);
BUILTIN_ROUTINE(max);
BUILTIN_ROUTINE(mean);
BUILTIN_ROUTINE(median);
BUILTIN_ROUTINE(clamp);
BUILTIN_ROUTINE(lerp);
BUILTIN_ROUTINE(point_distance);
BUILTIN_ROUTINE(point_distance_3d);
BUILTIN_ROUTINE(point_direction);
BUILTIN_ROUTINE(lengthdir_x);
BUILTIN_ROUTINE(lengthdir_y);
BUILTIN_ROUTINE(dot_product);
BUILTIN_ROUTINE(dot_product_3d);
BUILTIN_ROUTINE(dot_product_normalised);
BUILTIN_ROUTINE(dot_product_3d_normalised);
BUILTIN_ROUTINE(angle_difference);
BUILTIN_ROUTINE(math_set_epsilon);
BUILTIN_ROUTINE(math_get_epsilon);

struct BuiltinContext;
// Adds the "Math.." group (types, arrays, random numbers, maths, strings, vectors) to the
// function table.
void register_math_functions(const BuiltinContext& builtins);
