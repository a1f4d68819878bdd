#pragma once
// Motion planning: moving an instance towards a goal along a straight line or through a potential
// field that tries directions fanning out around the goal direction, avoiding other instances.
// Targets of the free test: -3 any instance (check_all) or solid ones, otherwise an object or an
// instance that must not be met.

#include <cstdint>

#include "engine/motion/motion_planning_types.h"

class CInstance;
class CPath;

// 270 / 90 / 0 for a vertical or null vector, else the direction in degrees in 0..360.
float point_direction_float(float x1, float y1, float x2, float y2);
// The unsigned difference of two angles, 0..180.
float angle_difference(float a, float b);

// Whether self at (x, y) would be free for the target and flag.
bool motion_place_free(CInstance* self, float x, float y, int32_t target, bool check_all);

// One step towards (gx, gy); true when the goal is reached (whether the move happened or not).
bool motion_linear_step(CInstance* self, float gx, float gy, float step, int32_t target, bool check_all);

PotentialSettings& motion_potential_get();
void motion_potential_settings(float max_rotation, float rotation_step, float look_ahead, bool on_the_spot);
// Restores the defaults (engine start, tests).
void motion_potential_reset();
bool motion_potential_step(CInstance* self, float gx, float gy, float step, int32_t target, bool check_all);

// Records straight steps into the path (cleared, straight, open); self ends where it started.
bool motion_linear_path(CInstance* self, CPath* path, float gx, float gy, float step, int32_t target,
                        bool check_all);
// Records potential steps into the path until the goal, a length of factor times the distance, or
// 100 attempts without progress; self ends where it started.
bool motion_potential_path(CInstance* self, CPath* path, float gx, float gy, float step, float factor,
                           int32_t target, bool check_all);
