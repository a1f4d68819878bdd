// Bounding boxes and collision masks of a sprite.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/graphics/bitmap32.h"
#include "engine/graphics/texture_page.h"
#include "engine/sprite/sprite.h"

namespace {

// Pixel test of the tolerance rules: the alpha bits, unshifted, above the tolerance.
bool above_tolerance(uint32_t pixel, int32_t tolerance) {
    // The alpha stays in the top byte, so the smallest non-zero alpha already gives 0x01000000
    // (16777216). A tolerance from 0 to 0xFFFFFF therefore accepts each pixel whose alpha is not
    // zero.
    return (pixel & 0xFF000000u) > uint32_t(tolerance);
}

}  // namespace

// The cull radius is refreshed before the mode is looked at, because it depends on the size and
// origin and is needed even when the box itself is kept.
void CSprite::compute_bbox() {
    cull_radius = sprite_cull_radius(width, height, xorigin, yorigin);
    // Mode 2 keeps the box given through set_bbox.
    if (bbox_mode == 2) return;
    // Box edges are inclusive, so a 32 pixel wide frame has its right edge at 31.
    if (bbox_mode == 1 || !transparent) {
        bbox_left = 0, bbox_top = 0, bbox_right = width - 1, bbox_bottom = height - 1;
        return;
    }
    if (frame_count == 0) {
        bbox_left = bbox_top = bbox_right = bbox_bottom = 0;
        return;
    }
    if (bitmaps.empty()) return;  // frames on the game data's pages: keep the stored box
    // Seeded inside out so that the first frame with opaque pixels can move the edges outwards. If
    // no frame contributes, the seed itself is stored: 31, 31, 0, 0 for a 32 by 32 sprite.
    SpriteBox box{width - 1, height - 1, 0, 0};
    for (int32_t i = 0; i < frame_count && size_t(i) < bitmaps.size(); ++i) {
        if (!bitmaps[size_t(i)]) continue;
        const BitmapBounds b = bitmaps[size_t(i)]->opaque_bounds();
        if (b.right < b.left || b.bottom < b.top) continue;  // no opaque pixel
        box.left = std::min(box.left, b.left);
        box.top = std::min(box.top, b.top);
        box.right = std::max(box.right, b.right);
        box.bottom = std::max(box.bottom, b.bottom);
    }
    bbox_left = box.left, bbox_top = box.top, bbox_right = box.right, bbox_bottom = box.bottom;
}

// Takes effect in mode 2 only, since compute_bbox owns the box in the other modes. The values are
// stored as given; build_mask limits them to the frame when it uses them.
void CSprite::set_bbox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (bbox_mode != 2) return;
    bbox_left = left, bbox_top = top, bbox_right = right, bbox_bottom = bottom;
}

// Changing to mode 2 freezes the present box, because compute_bbox then returns before touching
// it. Modes outside 0 to 2 are ignored.
void CSprite::set_bbox_mode(int32_t mode) {
    if (mode < 0 || mode > 2 || mode == bbox_mode) return;
    bbox_mode = mode;
    compute_bbox();
}

void CSprite::set_precise(bool on) {
    if (on == precise) return;
    precise = on;
    // Also called when precise goes off: build_precise_masks frees the old masks first and then
    // stops, which leaves none.
    if (kind == 0) build_precise_masks();
}

// The packed data is not touched, so clearing masks_built lets unpack_masks expand it again.
void CSprite::free_masks() {
    masks.clear();
    mask_count = 0;
    masks_built = false;
}

// One byte per pixel, row after row, all zero. A negative size counts as zero. The masks are not
// marked as built here; the callers do that once they have filled them.
void CSprite::allocate_masks(int32_t count) {
    const size_t size = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    masks.assign(size_t(count), std::vector<uint8_t>(size, 0));
    mask_count = count;
}

void CSprite::unpack_masks() {
    // Unpacks once; later calls return here until free_masks clears the flag.
    if (masks_built || packed_mask_count == 0 || packed_masks == nullptr) return;
    allocate_masks(packed_mask_count);
    // Each packed row is padded to whole bytes: a width of 10 takes 2 bytes.
    const size_t row_size = (size_t(width) + 7) / 8;
    const uint8_t* packed = packed_masks;
    for (auto& mask : masks) {
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* row = packed + size_t(y) * row_size;
            // The leftmost pixel is the highest bit of its byte. For x = 9 this reads byte 1
            // shifted right by 6.
            for (int32_t x = 0; x < width; ++x)
                mask[size_t(y) * size_t(width) + size_t(x)] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
        // The frames' masks follow one another without a gap.
        packed += row_size * size_t(height);
    }
    masks_built = true;
}

void CSprite::build_precise_masks() {
    free_masks();
    // The old masks are already gone, so a sprite that fails one of these tests ends with no masks
    // and masks_built false.
    if (!precise || !transparent || frame_count == 0 || kind != 0 || has_shared_page_entries()) return;
    allocate_masks(frame_count);
    for (int32_t i = 0; i < frame_count; ++i) {
        const CBitmap32* bitmap = size_t(i) < bitmaps.size() ? bitmaps[size_t(i)].get() : nullptr;
        // A frame without a usable bitmap keeps its zeroed mask, so masks still line up with frame
        // numbers.
        if (bitmap == nullptr || !bitmap->is_valid()) continue;
        const uint32_t* pixels = bitmap->get_pixels().second;
        const int32_t bw = bitmap->get_width();
        std::vector<uint8_t>& mask = masks[size_t(i)];
        // Only the area common to sprite and bitmap is copied; the rest of the mask stays 0. The
        // comparison with 0x00FFFFFF is true for any non-zero alpha, whatever the colour bits.
        for (int32_t y = 0; y < height && y < bitmap->get_height(); ++y)
            for (int32_t x = 0; x < width && x < bw; ++x)
                mask[size_t(y) * size_t(width) + size_t(x)] =
                    pixels[size_t(y) * size_t(bw) + size_t(x)] > 0x00FFFFFFu;
    }
    masks_built = true;
}

// Works in two steps whose order matters: the mode first settles the bounding box, then build_mask
// draws each frame's mask, reading that box for the shapes that need it.
void CSprite::collision_mask(bool separate, int32_t mode, SpriteBox box, int32_t kind_of_mask,
                             int32_t tolerance) {
    if (kind != 0) return;
    free_masks();
    // Sprites with shared page entries leave here without masks and with their box unchanged.
    if (has_shared_page_entries()) return;
    allocate_masks(frame_count);
    const auto bitmap_of = [&](int32_t i) -> const CBitmap32* {
        const CBitmap32* b = size_t(i) < bitmaps.size() ? bitmaps[size_t(i)].get() : nullptr;
        return b != nullptr && b->is_valid() ? b : nullptr;
    };
    switch (mode) {
        case 0: {
            // Extreme seeds let the first matching pixel set all four edges, and right below left
            // afterwards means that nothing matched.
            SpriteBox found{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
            for (int32_t i = 0; i < frame_count; ++i) {
                const CBitmap32* bitmap = bitmap_of(i);
                if (bitmap == nullptr) continue;
                const uint32_t* pixels = bitmap->get_pixels().second;
                const int32_t bw = bitmap->get_width(), bh = bitmap->get_height();
                // Two boxes are gathered in one pass: found spans all frames and obeys the
                // tolerance, while opaque belongs to this frame and counts any non-zero alpha.
                SpriteBox opaque{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
                for (int32_t y = 0; y < bh; ++y)
                    for (int32_t x = 0; x < bw; ++x) {
                        const uint32_t pixel = pixels[size_t(y) * size_t(bw) + size_t(x)];
                        if (above_tolerance(pixel, tolerance)) {
                            found.left = std::min(found.left, x), found.top = std::min(found.top, y);
                            found.right = std::max(found.right, x), found.bottom = std::max(found.bottom, y);
                        }
                        if (pixel > 0x00FFFFFFu) {
                            opaque.left = std::min(opaque.left, x), opaque.top = std::min(opaque.top, y);
                            opaque.right = std::max(opaque.right, x),
                            opaque.bottom = std::max(opaque.bottom, y);
                        }
                    }
                // Crop the frame's own page entry to its opaque pixels.
                if (!owns_page_entries || size_t(i) >= page_entries.size() ||
                    page_entries[size_t(i)] == nullptr)
                    continue;
                TexturePageEntry& e = *page_entries[size_t(i)];
                // A frame with no opaque pixel has no area to crop to, so it gets a 1 by 1 target.
                if (opaque.right < opaque.left) {
                    e.target_x = 0, e.target_y = 0, e.target_w = 1, e.target_h = 1;
                    continue;
                }
                // The source moves into the page by the same offset that the target moves within
                // the frame, so the picture stays in place. With source_x 100 and opaque columns 4
                // to 11, source_x becomes 104, target_x 4 and both widths 8.
                e.source_x = uint16_t(e.source_x + opaque.left);
                e.source_y = uint16_t(e.source_y + opaque.top);
                e.target_x = int16_t(opaque.left), e.target_y = int16_t(opaque.top);
                e.target_w = int16_t(opaque.right - opaque.left + 1);
                e.source_w = uint16_t(e.target_w);
                e.target_h = int16_t(opaque.bottom - opaque.top + 1);
                e.source_h = uint16_t(e.target_h);
            }
            // No pixel above the tolerance in any frame gives a box of the single pixel at 0, 0
            // instead of the extreme seeds.
            if (found.right < found.left) found = {0, 0, 0, 0};
            bbox_left = found.left, bbox_top = found.top, bbox_right = found.right,
            bbox_bottom = found.bottom;
            break;
        }
        case 1:
            bbox_left = 0, bbox_top = 0, bbox_right = width - 1, bbox_bottom = height - 1;
            break;
        case 2:
            // The inner max keeps the upper limit from falling below 0, as std::clamp requires for
            // an empty sprite. With width 32, a right edge of 40 becomes 31.
            bbox_left = std::clamp(box.left, 0, std::max(width - 1, 0));
            bbox_right = std::clamp(box.right, 0, std::max(width - 1, 0));
            bbox_top = std::clamp(box.top, 0, std::max(height - 1, 0));
            bbox_bottom = std::clamp(box.bottom, 0, std::max(height - 1, 0));
            break;
        // Any other mode keeps the box the sprite already has.
        default:
            break;
    }
    for (int32_t i = 0; i < frame_count; ++i) {
        // Without separate masks, frame 0 is built first and its set pixels are merged into the
        // mask of each later frame.
        const std::vector<uint8_t>* previous = separate || i == 0 ? nullptr : &masks[0];
        build_mask(previous, masks[size_t(i)], bitmap_of(i), kind_of_mask, tolerance);
    }
    masks_built = true;
}

// Kind 0 tests pixels and ignores the box, 1 fills the box, 2 draws an ellipse in it and 3 a
// diamond. Another kind, or kind 0 without a bitmap, adds nothing of its own.
void CSprite::build_mask(const std::vector<uint8_t>* previous, std::vector<uint8_t>& mask,
                         const CBitmap32* bitmap, int32_t kind_of_mask, int32_t tolerance) const {
    std::fill(mask.begin(), mask.end(), 0);
    const auto at = [&](int32_t x, int32_t y) -> uint8_t& {
        return mask[size_t(y) * size_t(width) + size_t(x)];
    };
    // The box limited to the frame, so that a box stored without clamping cannot write outside.
    const int32_t left = std::max(bbox_left, 0), top = std::max(bbox_top, 0);
    const int32_t right = std::min(bbox_right, width - 1), bottom = std::min(bbox_bottom, height - 1);
    if (kind_of_mask == 0 && bitmap != nullptr) {
        const uint32_t* pixels = bitmap->get_pixels().second;
        const int32_t bw = bitmap->get_width();
        for (int32_t y = 0; y < height && y < bitmap->get_height(); ++y)
            for (int32_t x = 0; x < width && x < bw; ++x)
                at(x, y) = above_tolerance(pixels[size_t(y) * size_t(bw) + size_t(x)], tolerance);
    } else if (kind_of_mask == 1) {
        for (int32_t y = top; y <= bottom; ++y)
            for (int32_t x = left; x <= right; ++x) at(x, y) = 1;
    } else if (kind_of_mask == 2 || kind_of_mask == 3) {
        // The shape uses the unclamped box, so limiting the loops cuts the shape off without
        // squeezing it. The added half keeps the radius of a one pixel box at 0.5, which avoids a
        // division by zero.
        const int32_t cx = (bbox_left + bbox_right) / 2, cy = (bbox_top + bbox_bottom) / 2;
        const float rx = float(cx - bbox_left) + 0.5f, ry = float(cy - bbox_top) + 0.5f;
        // An inside-out box can give a negative radius and is then skipped.
        if (rx > 0 && ry > 0)
            for (int32_t y = top; y <= bottom; ++y)
                for (int32_t x = left; x <= right; ++x) {
                    // For a box from 0 to 6 the centre is 3 and the radius 3.5. Pixel (1, 1) gives
                    // 0.65 for the ellipse and is inside, but 1.14 for the diamond and is outside.
                    if (kind_of_mask == 2) {
                        const double u = double(x - cx) / rx, v = double(y - cy) / ry;
                        at(x, y) = u * u + v * v < 1.0;
                    } else {
                        const float u = float(double(x - cx) / rx), v = float(double(y - cy) / ry);
                        at(x, y) = std::fabs(u) + std::fabs(v) < 1.0f;
                    }
                }
    }
    // Merging comes last, since the mask was cleared at the start; it only adds pixels.
    if (previous != nullptr)
        for (size_t i = 0; i < mask.size() && i < previous->size(); ++i)
            if ((*previous)[i] != 0) mask[i] = 1;
}
