#pragma once
// The geometry of an instance: its bounding box from the mask sprite, the angle and rounding helpers
// of the motion code, and the test of one instance against another.

#include <climits>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/data/game_options.h"
#include "engine/object/instance.h"

class CSprite;

// Degrees to radians through the single-precision pi, rounded to single precision.
float degrees_to_radians(float degrees);
// The nearest integer when the value lies within 0.0001 of it, else the value.
float snap_to_integer(float value);
// Round to nearest (ties to even) or truncate; values no int32 holds (and NaN) give INT32_MIN.
// Rounding converts in the rounding mode the program keeps (the default: to nearest, ties to
// even), as nearbyint would; the value rounds into range exactly when it lies in
// [-2^31 - 0.5, 2^31 - 0.5). The processor's conversions answer INT32_MIN themselves for a
// result out of range and for NaN, so they need no test first.
inline int32_t round_to_int32(double value) {
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(value));
#else
    if (!(value >= -2147483648.5 && value < 2147483647.5)) return INT32_MIN;
    return int32_t(std::nearbyint(value));
#endif
}
// The conversion truncates: the value's whole part is in range exactly when the value lies
// strictly between -2^31 - 1 and 2^31.
inline int32_t trunc_to_int32(double value) {
#if defined(__SSE2__)
    return _mm_cvttsd_si32(_mm_set_sd(value));
#else
    return value > -2147483649.0 && value < 2147483648.0 ? int32_t(value) : INT32_MIN;
#endif
}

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

// The spatial-index collision mode is on.
inline bool spatial_collisions_enabled() {
    return GameOptions_Get().spatialCollisions;
}
// The box is computed in truncating mode (spatial-index collisions without the new-box option).
inline bool bbox_truncating_mode() {
    const GameOptionSettings& o = GameOptions_Get();
    return o.spatialCollisions && !o.oldBoundingBoxes;
}
