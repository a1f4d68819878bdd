/*
 * Turns the particles of a system into sprite, texture page or vertex batch drawing.
 * part_system_drawit_direct picks the walking order and ParticleSystem_DrawRange does the work,
 * deriving frame, angle, size and blending from each particle and its type. For merging by depth,
 * a caller can start at the largest depth, step down with Particle_SystemsDepthBelow and draw at
 * each depth until kNoParticleDepth comes back. Replacement images and the drawn hook are shared
 * through g_particle.
 */
#include "engine/particle/particle_draw.h"

#include <cmath>

#include "engine/graphics/colour.h"
#include "engine/graphics/embedded_image_list.h"
#include "engine/graphics/embedded_images.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/particle/particle_state.h"
#include "engine/particle/particle_system.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_draw.h"
#include "engine/sprite/sprite_table.h"

void Particle_SystemDrawIfAuto(int32_t system) {
    const CParticleSystem* s = ParticleSystem_Get(system);
    if (s != nullptr && s->automatic_draw) part_system_drawit_direct(system);
}

void part_system_drawit_direct(int32_t system) {
    const CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return;
    const int32_t count = int32_t(s->particles.size());
    // An empty system draws nothing in either order: forwards the range is 0 to 0, backwards it is
    // -1 to -1.
    if (s->old_to_new)
        ParticleSystem_DrawRange(system, 0, count, 1);
    else
        ParticleSystem_DrawRange(system, count - 1, -1, -1);
}

namespace {

// The position in this table is the shape number a particle type stores, so the order must stay as
// it is. The kShape constants in particle_effects.cpp rely on it too, with 3 for the line and 10
// for the explosion.
const char* const kShapeNames[kParticleShapeCount] = {
    "pt_shape_pixel",     "pt_shape_disk",  "pt_shape_square", "pt_shape_line",  "pt_shape_star",
    "pt_shape_circle",    "pt_shape_ring",  "pt_shape_sphere", "pt_shape_flare", "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke",  "pt_shape_snow",
};

// The graphics side keeps the textures and makes them on first use.
DeviceTexture* shape_texture(int32_t shape) {
    return embedded_image_texture(shape + 1);
}

// Two triangles of the 64 x 64 shape image centred on the truncated position.
void draw_shape_quad(DeviceTexture* texture, float x, float y, float xscale, float yscale, float angle,
                     uint32_t colour, float alpha) {
    auto* v = static_cast<VertexTextured*>(batch_alloc_vertices(4, texture, kVertexKindTextured, 6));
    if (v == nullptr) return;
    const float cx = float(int32_t(x)), cy = float(int32_t(y));
    const float left = -32 * xscale, right = 32 * xscale, top = -32 * yscale, bottom = 32 * yscale;
    const bool turned = std::fabs(angle) >= 0.0001f;
    const float a = angle * 3.1415927f / 180.0f, c = std::cos(a), s = std::sin(a);
    const uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    const uint32_t argb = colour_with_alpha(rgb, uint32_t(colour_byte_from_unit(alpha)));
    const float z = transforms_depth();
    auto corner = [&](VertexTextured& out, float dx, float dy, float u, float w) {
        if (turned)
            out = {cx + dx * c + dy * s, cy - dx * s + dy * c, z, argb, u, w};
        else
            out = {cx + dx, cy + dy, z, argb, u, w};
    };
    corner(v[0], left, top, 0, 0);
    corner(v[1], right, top, 1, 0);
    corner(v[2], right, bottom, 1, 1);
    corner(v[3], right, bottom, 1, 1);
    corner(v[4], left, bottom, 0, 1);
    corner(v[5], left, top, 0, 0);
}

}  // namespace

void Particle_BindShapeImages() {
    for (int32_t k = 0; k < kParticleShapeCount; ++k)
        g_particle.shape_images[k] = EmbeddedImage_Find(kShapeNames[k], true);
}

void Particle_CreateShapeTextures() {
    for (int32_t k = 0; k < kParticleShapeCount; ++k) shape_texture(k);
}

// The loop ends only on equality, so end must be reachable from index in whole steps, through
// valid list positions. Blending is expected to be at preset 0 on entry, since a first particle
// that is not additive sets nothing.
void ParticleSystem_DrawRange(int32_t system, int32_t index, int32_t end, int32_t step) {
    const CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return;
    bool additive = false;
    for (; index != end; index += step) {
        const CParticle& p = s->particles[size_t(index)];
        // A particle with no life ends the walk rather than being skipped, which also keeps zero
        // out of the frame division below. A missing type skips just its own particle.
        if (p.life <= 0) break;
        const CParticleType* t = ParticleType_Get(p.type);
        if (t == nullptr) continue;
        const CSprite* sprite = Sprite_IsValid(t->sprite) ? Sprite_Get(t->sprite) : nullptr;
        int32_t frame = 0;
        if (sprite != nullptr) {
            if (sprite->frame_count <= 0) break;
            // Stretching spreads the frames over the whole life: with 8 frames, age 15 and life 30
            // it adds 8 * 15 / 30 = 4 to the start frame.
            frame = !t->animate  ? p.start_frame
                    : t->stretch ? p.start_frame + sprite->frame_count * p.age / p.life
                                 : p.start_frame + p.age;
        } else if (t->shape < 0 || t->shape >= kParticleShapeCount) {
            break;
        }
        float angle = p.angle + (t->orientation_relative ? p.direction : 0);
        // Both wiggles repeat every 16 steps of age, and the seed shifts their phase. At age 5
        // with seed 3 the angle uses 11 * 0.25 = 2.75 and the size 8 * 0.25 = 2.
        angle += t->orientation_wiggle * Particle_Triangle(float((p.age + 2 * p.seed) % 16) * 0.25f);
        const float size = p.size + t->size_wiggle * Particle_Triangle(float((p.seed + p.age) % 16) * 0.25f);
        if (t->additive != additive) {
            additive = t->additive;
            blend_mode_set_preset(additive ? 1 : 0);
        }
        const float x = p.x + s->x, y = p.y + s->y, xscale = t->xscale * size, yscale = t->yscale * size;
        // A valid sprite wins over the shape, then a replacement image, then the built-in texture.
        // The texture page call takes radians, while draw_shape_quad converts from degrees itself.
        if (sprite != nullptr)
            SpriteDraw(*sprite, frame, x, y, xscale, yscale, angle, int32_t(p.colour), p.alpha);
        else if (TexturePageEntry* entry = g_particle.shape_images[t->shape])
            GR_TexturePage_DrawExt(entry, 32, 32, x, y, xscale, yscale, angle * 3.1415927f / 180.0f, p.colour,
                                   p.alpha);
        else if (DeviceTexture* texture = shape_texture(t->shape))
            draw_shape_quad(texture, x, y, xscale, yscale, angle, p.colour, p.alpha);
    }
    // Also after a walk that stopped early, so later drawing is not left additive.
    blend_mode_set_preset(0);
}

float Particle_SystemsMaxDepth() {
    float best = kNoParticleDepth;
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        const CParticleSystem* s = ParticleSystem_Get(i);
        if (s != nullptr && s->automatic_draw && s->depth > best) best = s->depth;
    }
    return best;
}

// The strict comparison makes repeated calls descend and finish: with systems at 100, 50, 50 and
// -10, starting from 100 gives 50, -10 and then kNoParticleDepth.
float Particle_SystemsDepthBelow(float depth) {
    float best = kNoParticleDepth;
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        const CParticleSystem* s = ParticleSystem_Get(i);
        if (s != nullptr && s->automatic_draw && s->depth < depth && s->depth > best) best = s->depth;
    }
    return best;
}

void Particle_SystemsDrawAtDepth(float depth) {
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        const CParticleSystem* s = ParticleSystem_Get(i);
        if (s == nullptr || !s->automatic_draw || std::fabs(s->depth - depth) >= 0.01f) continue;
        part_system_drawit_direct(i);
        if (g_particle.system_drawn != nullptr) g_particle.system_drawn(i);
    }
}

void particle_set_system_drawn_hook(void (*drawn)(int32_t system)) {
    g_particle.system_drawn = drawn;
}
