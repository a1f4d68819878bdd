#pragma once
// The geometry of an instance: its bounding box from the mask sprite, the angle and rounding helpers
// of the motion code, and the test of one instance against another.

#include <cstdint>

#include "engine/object/instance.h"

class CSprite;

// Degrees to radians through the single-precision pi, rounded to single precision.
float degrees_to_radians(float degrees);
// The nearest integer when the value lies within 0.0001 of it, else the value.
float snap_to_integer(float value);
// Round to nearest (ties to even) or truncate; values no int32 holds (and NaN) give INT32_MIN.
int32_t round_to_int32(double value);
int32_t trunc_to_int32(double value);

// The sprite of mask_index when that is 0 or more, else the sprite of sprite_index; may be null.
CSprite* instance_mask_sprite(const CInstance* instance);

// Recomputes the box and the precise flag and clears bbox_dirty; with update_index the spatial
// index learns the new box.
void Compute_BoundingBox(CInstance* instance, bool update_index);
// Compute_BoundingBox with index update when the box is dirty.
inline void instance_refresh_bbox(CInstance* instance) {
    if (instance->bbox_dirty) Compute_BoundingBox(instance, true);
}

// Whether the two instances' masks overlap.
bool Collision_Instance(CInstance* self, CInstance* other, bool precise);

// The box is computed in truncating mode (spatial-index collisions without the new-box option).
bool bbox_truncating_mode();
// The spatial-index collision mode is on.
bool spatial_collisions_enabled();
