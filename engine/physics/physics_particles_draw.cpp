/*
 * Draws the particles that pass a flag and category filter as textured quads, one sprite frame per
 * particle. Both draw functions resolve the frame, count the matches, then reserve vertices in
 * chunks and fill them in a second walk over the particles. Counting and filling must use the same
 * test, because the fill loops stop on the number of matches and not on the number of particles.
 * The plain version uses each particle's colour, while the extended one shares one colour, scale
 * and angle.
 */
#include "engine/physics/physics_particles_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/physics/physics_particles.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"

namespace {

// The frame's page entry (with a target size of at least 1 x 1) and its texture record.
struct Frame {
    // A copy, so raising a zero target size to 1 does not alter the sprite's own entry.
    TexturePageEntry entry;
    TextureRecord* record = nullptr;
    float xorigin = 0, yorigin = 0;
};

// False means there is nothing to draw. The output may be partly filled by then, so callers must
// not use it.
bool find_frame(int32_t sprite, int32_t subimage, Frame* out) {
    const CSprite* s = Sprite_IsValid(sprite) ? Sprite_Get(sprite) : nullptr;
    if (s == nullptr || s->frame_count <= 0 || s->page_entries.empty()) return false;
    // Subimages wrap both ways. With 4 frames, 9 gives 1, and -1 leaves a remainder of -1 that
    // becomes 3.
    int32_t frame = subimage % s->frame_count;
    if (frame < 0) frame += s->frame_count;
    if (size_t(frame) >= s->page_entries.size() || s->page_entries[size_t(frame)] == nullptr) return false;
    out->entry = *s->page_entries[size_t(frame)];
    if (!GR_Texture_IsValid(out->entry.texture)) return false;
    out->record = GR_Texture_GetRecord(out->entry.texture);
    if (out->record == nullptr || out->record->texture == nullptr) return false;
    if (out->entry.target_w == 0) out->entry.target_w = 1;
    if (out->entry.target_h == 0) out->entry.target_h = 1;
    out->xorigin = float(s->xorigin);
    out->yorigin = float(s->yorigin);
    return true;
}

bool matches(const PhysicsParticle& p, uint32_t mask, int32_t category) {
    // A particle without flags passes whatever the mask is; otherwise one shared bit is enough, so
    // flags 6 pass mask 2 but not mask 1. Category 0 accepts all, and other values must be equal.
    return (p.flags == 0 || (p.flags & mask) != 0) && (category == 0 || p.category == category);
}

int32_t count_matches(const PhysicsParticleSystem& ps, uint32_t mask, int32_t category) {
    int32_t n = 0;
    for (int32_t i = 0; i < ps.count(); ++i)
        if (matches(*ps.particle(i), mask, category)) ++n;
    return n;
}

uint32_t argb(const ParticleColour& c) {
    // Widening before the shift keeps a large alpha from overflowing a signed int.
    return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
}

// Six vertices: top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
void put_quad(VertexTextured* v, const float x[4], const float y[4], uint32_t colour, const Frame& f) {
    const float z = transforms_depth();
    // Texel sizes turn page pixels into texture coordinates: source_x 64 on a page 256 wide gives
    // 0.25.
    const float tw = f.record->texel_w, th = f.record->texel_h;
    const float u0 = float(f.entry.source_x) * tw, v0 = float(f.entry.source_y) * th;
    const float u1 = float(f.entry.source_x + f.entry.source_w) * tw;
    const float v1 = float(f.entry.source_y + f.entry.source_h) * th;
    v[0] = {x[0], y[0], z, colour, u0, v0};
    v[1] = {x[1], y[1], z, colour, u1, v0};
    v[2] = {x[2], y[2], z, colour, u1, v1};
    v[3] = v[2];
    v[4] = {x[3], y[3], z, colour, u0, v1};
    v[5] = v[0];
}

}  // namespace

void physics_particles_draw(const PhysicsParticleSystem& ps, float scale, uint32_t mask, int32_t category,
                            int32_t sprite, int32_t subimage) {
    Frame f;
    if (!find_frame(sprite, subimage, &f)) return;
    int32_t left_to_draw = count_matches(ps, mask, category);
    if (left_to_draw == 0) return;
    const float r = 1.0f / scale;
    // Offset of the frame from the particle: target_x 3 with an origin of 16 gives -13.
    const float left = float(f.entry.target_x) - f.xorigin, top = float(f.entry.target_y) - f.yorigin;
    const float width = float(f.entry.target_w), height = float(f.entry.target_h);
    // Rounds down to whole quads, so a request stays within the batch's limit.
    constexpr int32_t kChunk = batch_max_vertices() / 6;
    int32_t index = 0;
    while (left_to_draw > 0) {
        const int32_t n = std::min(left_to_draw, kChunk);
        auto* v = static_cast<VertexTextured*>(
            batch_alloc_vertices(4, f.record->texture, kVertexKindTextured, 6 * n));
        // Gives up on the remaining particles; chunks already filled stay in the batch.
        if (v == nullptr) return;
        // The index moves on for skipped particles too and carries over into the next chunk, while
        // done counts only filled quads, so the vertices have no gaps.
        for (int32_t done = 0; done < n; ++index) {
            const PhysicsParticle& p = *ps.particle(index);
            if (!matches(p, mask, category)) continue;
            const float l = p.position.x * r + left, t = p.position.y * r + top;
            const float x[4] = {l, l + width, l + width, l}, y[4] = {t, t, t + height, t + height};
            put_quad(v + 6 * done, x, y, argb(p.colour), f);
            ++done;
        }
        left_to_draw -= n;
    }
}

void physics_particles_draw_ext(const PhysicsParticleSystem& ps, float scale, uint32_t mask, int32_t category,
                                int32_t sprite, int32_t subimage, const ParticleDrawStyle& style) {
    Frame f;
    if (!find_frame(sprite, subimage, &f)) return;
    const int32_t n = count_matches(ps, mask, category);
    if (n == 0) return;
    const float a = style.alpha * 255.0f;
    // Negative and NaN values give 0 and values above 1 give 255, before a cast that would be
    // undefined for them. An alpha of 0.5 gives 127.
    const uint32_t alpha = !(a > 0) ? 0u : a > 255.0f ? 255u : uint32_t(a);
    ParticleColour c = particle_colour(style.colour, 0);
    c.a = uint8_t(alpha);
    const uint32_t colour = argb(c);
    const float r = 1.0f / scale;
    // Scaling is about the sprite's origin, so a negative scale mirrors the frame around the
    // particle.
    const float left = (float(f.entry.target_x) - f.xorigin) * style.xscale;
    const float top = (float(f.entry.target_y) - f.yorigin) * style.yscale;
    const float right = left + float(f.entry.target_w) * style.xscale;
    const float bottom = top + float(f.entry.target_h) * style.yscale;
    const float lx[4] = {left, right, right, left}, ly[4] = {top, top, bottom, bottom};
    // Written as a negation so that a NaN angle counts as turned.
    const bool turned = !(std::fabs(style.angle) < 0.001f);
    const float cs = std::cos(style.angle), sn = std::sin(style.angle);
    // One request for all of them, within the batch's limit per request.
    constexpr int32_t kChunk = batch_max_vertices() / 6;
    int32_t index = 0;
    for (int32_t left_to_draw = n; left_to_draw > 0;) {
        const int32_t m = std::min(left_to_draw, kChunk);
        auto* v = static_cast<VertexTextured*>(
            batch_alloc_vertices(4, f.record->texture, kVertexKindTextured, 6 * m));
        if (v == nullptr) return;
        for (int32_t done = 0; done < m; ++index) {
            const PhysicsParticle& p = *ps.particle(index);
            if (!matches(p, mask, category)) continue;
            const float px = p.position.x * r, py = p.position.y * r;
            float x[4], y[4];
            for (int k = 0; k < 4; ++k) {
                // Positive angles turn counter-clockwise on screen: at 90 degrees the corner (10,
                // 0) moves to (0, -10), which is upwards.
                x[k] = turned ? px + lx[k] * cs + ly[k] * sn : px + lx[k];
                y[k] = turned ? py + ly[k] * cs - lx[k] * sn : py + ly[k];
            }
            put_quad(v + 6 * done, x, y, colour, f);
            ++done;
        }
        left_to_draw -= m;
    }
}
