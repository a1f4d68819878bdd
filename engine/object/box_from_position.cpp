#include "engine/object/box_from_position.h"

void BoxFromPosition::read(const CInstance* i) {
    mask_key_ = i->mask_key();
    usable_ = false;
    const CSprite* sprite = instance_mask_sprite(i);
    // With the spatial index the box is computed truncated, and the index learns it.
    if (sprite == nullptr || spatial_collisions_enabled()) return;
    const int64_t right = int64_t(sprite->bbox_right) - sprite->bbox_left;
    const int64_t bottom = int64_t(sprite->bbox_bottom) - sprite->bbox_top;
    const int64_t dx = int64_t(sprite->bbox_left) - sprite->xorigin;
    const int64_t dy = int64_t(sprite->bbox_top) - sprite->yorigin;
    // Small enough that each edge of a position below 2^22 in size stays below 2^24; a mask
    // whose far edge comes before its near one is left to the box's own computation.
    constexpr int64_t kNear = int64_t(1) << 22;
    const auto near = [](int64_t v) { return v > -kNear && v < kNear; };
    if (right < 0 || bottom < 0 || !near(right) || !near(bottom) || !near(dx) || !near(dy)) return;
    dx_ = double(dx), dy_ = double(dy), right_ = int32_t(right), bottom_ = int32_t(bottom);
    usable_ = true;
}
