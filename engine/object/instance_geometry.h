#pragma once
// The geometry of an instance: its bounding box from the mask sprite, the angle helpers of the
// motion code, and the test of one instance against another.

#include <cstdint>

#include "engine/base/hot_counters.h"
#include "engine/code/value_conversions.h"
#include "engine/data/game_options.h"
#include "engine/object/instance.h"

class CSprite;

// Degrees to radians through the single-precision pi, rounded to single precision.
float degrees_to_radians(float degrees);
// The nearest integer when the value lies within 0.0001 of it, else the value.
float snap_to_integer(float value);
// The sprite of mask_index when that is 0 or more, else the sprite of sprite_index; may be null.
CSprite* instance_mask_sprite(const CInstance* instance);

// Recomputes the box and the precise flag and clears bbox_dirty; with update_index the spatial
// index learns the new box.
void Compute_BoundingBox(CInstance* instance, bool update_index);
// Compute_BoundingBox with index update when the box is dirty.
inline void instance_refresh_bbox(CInstance* instance) {
    if (instance->bbox_dirty()) Compute_BoundingBox(instance, true);
}

// Tells, without computing an instance's box, when it would surely miss another's computed box
// (edges inclusive): an unrotated mask at scale 1 rounds each near edge to within half a pixel of
// the position's sum, and the far edge lies a whole width past it. So for one mask and one other
// box the misses are the positions outside a window, found once for the pair of them. The numbers
// are kept while the instances come with the same mask and the same other; forget() them when a
// handler may have changed a sprite or moved an instance.
class BoxMissTest {
public:
    // False when it cannot tell.
    bool surely_misses(const CInstance* i, const CInstance* other) {
        const frame_fields::Row fields = frame_fields::Row::of(i);
        if (!same_mask(fields) || other != other_) read(i, other);
        return usable_ && misses_window(fields);
    }
    // The same for an instance whose box is still to be computed, against the other of the last
    // call, which answered true: the numbers stand while the instance comes with the same mask.
    // It changes none of them, so a loop of these keeps them in registers. Given the instance's
    // row, it reads nothing else.
    bool moved_and_surely_misses_again(const frame_fields::Row& fields) const {
        return fields.box_due_from_mask() && same_mask(fields) && outside_window(fields);
    }
    void forget() { other_ = nullptr; }

private:
    // The instance comes with the mask and sprite the numbers were found for. The tests read the
    // instance's dense fields only.
    bool same_mask(const frame_fields::Row& i) const { return i.mask_key() == mask_key_; }
    // An unturned mask at scale 1 whose position lies outside the window.
    bool misses_window(const frame_fields::Row& i) const { return i.flags().plain_box && outside_window(i); }
    // The position lies outside the window, for a box from the mask's numbers alone.
    bool outside_window(const frame_fields::Row& i) const {
        // Far from the int32 range's ends, where the box's conversions keep every sum. The bounds
        // are whole numbers and a half that a float holds exactly, so the floats compare as their
        // doubles would. The vertical tests come first: the many instances of a vertical
        // shooter's passes (its bullets) mostly lie above or below the lone other (its ship), so
        // the first test decides most of them, and the same way from one to the next, where a
        // horizontal test first would be a coin toss for the branch predictor.
        constexpr float kFar = 0x1p30f;
        const float x = i.position().x, y = i.position().y;
        return (y < y_low_ && y > -kFar) || (y > y_high_ && y < kFar) || (x < x_low_ && x > -kFar) ||
               (x > x_high_ && x < kFar);
    }
    void read(const CInstance* i, const CInstance* other);
    // The sprite and mask the numbers were found for (at first both INT32_MIN).
    uint64_t mask_key_ = 0x8000000080000000u;
    const CInstance* other_ = nullptr;
    bool usable_ = false;
    // Positions below the low or above the high bound miss.
    float x_low_ = 0, x_high_ = 0, y_low_ = 0, y_high_ = 0;
};

// Whether the two instances' masks overlap.
bool Collision_Instance(CInstance* self, CInstance* other, bool precise);

// The spatial-index collision mode is on.
inline bool spatial_collisions_enabled() {
    return g_hot.data.spatial_collisions();
}
// The box is computed in truncating mode (spatial-index collisions without the new-box option).
inline bool bbox_truncating_mode() {
    return g_hot.data.spatial_collisions() && !GameOptions_Get().old_bounding_boxes;
}
