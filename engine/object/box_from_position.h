#pragma once
// The box of an instance that has moved, for the tests of where it lies (outside the room or a
// view, across its edge), found from its position and its mask's offsets without being stored: the
// instance's box stays to be computed, so the collision pass's sure-miss tests still take it.

#include <cmath>
#include <cstdint>

#include "engine/object/frame_fields.h"
#include "engine/object/instance_geometry.h"
#include "engine/sprite/sprite.h"

class BoxFromPosition {
public:
    // The box Compute_BoundingBox would give, when the instance's box is still to be computed
    // from an unturned mask at scale 1 (without the spatial index) and its position lies below
    // 2^22 in size, which keeps each edge below 2^24, where a float holds it exactly; false
    // otherwise, and for an instance whose box is current. An instance it finds a box for has a
    // sprite or a mask. The mask's offsets are kept while the instances come with the same mask:
    // forget() them when a handler may have changed a sprite.
    bool find(const CInstance* i, SpriteBox& box) {
        const frame_fields::Row fields = frame_fields::Row::of(i);
        if (!fields.box_due_from_mask()) return false;
        if (fields.mask_key() != mask_key_) read(i);
        constexpr float kFar = 0x1p22f;
        const float x = fields.position().x, y = fields.position().y;
        if (!usable_ || !((std::fabs(x) < kFar) & (std::fabs(y) < kFar))) return false;
        // The edges as the box computes them at scale 1: the near one rounded, the far one a
        // whole size past it.
        const int32_t left = round_to_int32(dx_ + double(x));
        const int32_t top = round_to_int32(dy_ + double(y));
        box = {left, top, left + right_, top + bottom_};
        return true;
    }
    void forget() { mask_key_ = kNoMask; }

private:
    static constexpr uint64_t kNoMask = 0x8000000080000000u;
    void read(const CInstance* i);
    uint64_t mask_key_ = kNoMask;
    bool usable_ = false;
    // The near edges' offsets from the position, and the far edges' from the near ones.
    double dx_ = 0, dy_ = 0;
    int32_t right_ = 0, bottom_ = 0;
};
