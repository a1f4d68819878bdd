// Liquid particles drawn on the device as sprite frames.
#include "engine/physics/physics_particles_draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/physics_particles.h"
#include "engine/physics/physics_world.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

constexpr float kScale = 0.1f;  // metres a pixel

class ParticleDrawPixelsTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        world_ = std::make_unique<CPhysicsWorld>(kScale, 60);
        // One white frame 8 x 2 with its origin at (4, 1).
        std::vector<uint32_t> pixels(16, 0xFFFFFFFFu);
        auto s = std::make_unique<CSprite>();
        s->load_from_pixels(pixels.data(), 8, 2, 1, false, false, false, 4, 1, 1);
        sprite_ = Sprite_Append(std::move(s));
    }
    void TearDown() override {
        world_.reset();
        Sprite_Reset();
        GraphicsFrameTest::TearDown();
    }
    // A particle at (x, y) pixels in the script colour, fully opaque.
    void Particle(float x, float y, uint32_t flags, int32_t category, int32_t colour) {
        PhysicsParticle p;
        p.flags = flags;
        p.position.Set(x * kScale, y * kScale);
        p.colour = particle_colour(colour, 1);
        p.category = category;
        world_->particles().create_particle(p);
    }
    static uint32_t At(int x, int y) { return ReadPixel(x, y) & 0xFFFFFF; }
    std::unique_ptr<CPhysicsWorld> world_;
    int32_t sprite_ = -1;
};

TEST_F(ParticleDrawPixelsTest, EachMatchingParticleIsItsFrameInItsOwnColour) {
    Particle(60, 60, 0, 0, 0x0000FF);    // red
    Particle(120, 60, 4, 3, 0x00FF00);   // green wall particle of category 3
    Particle(180, 60, 64, 3, 0xFF0000);  // blue powder particle of category 3
    // Mask 0 draws only the particles without flags.
    physics_particles_draw(world_->particles(), kScale, 0, 0, sprite_, 0);
    EXPECT_EQ(At(56, 59), 0xFF0000u);
    EXPECT_EQ(At(63, 60), 0xFF0000u);
    EXPECT_EQ(At(55, 60), 0u);
    EXPECT_EQ(At(64, 60), 0u);
    EXPECT_EQ(At(60, 58), 0u);
    EXPECT_EQ(At(60, 61), 0u);
    EXPECT_EQ(At(120, 60), 0u);
    // The wall bit and category 3: the green one alone; a sprite that does not exist draws nothing.
    physics_particles_draw(world_->particles(), kScale, 4, 3, sprite_, 0);
    physics_particles_draw(world_->particles(), kScale, ~0u, 0, sprite_ + 1, 0);
    EXPECT_EQ(At(120, 60), 0x00FF00u);
    EXPECT_EQ(At(180, 60), 0u);
}

TEST_F(ParticleDrawPixelsTest, TheExtendedDrawingScalesTurnsAndColoursEveryParticleAlike) {
    Particle(60, 100, 0, 0, 0x0000FF);
    Particle(160, 100, 0, 0, 0x00FF00);
    ParticleDrawStyle style;
    style.xscale = 2;
    style.yscale = 2;
    style.angle = 1.5707964f;  // a quarter turn: 16 x 4 becomes 4 x 16
    style.colour = 0xFF0000;   // blue
    style.alpha = 1.5f;        // taken as 1
    physics_particles_draw_ext(world_->particles(), kScale, 0, 0, sprite_, 0, style);
    for (int x : {60, 160}) {
        EXPECT_EQ(At(x, 93), 0x0000FFu) << x;
        EXPECT_EQ(At(x + 1, 106), 0x0000FFu) << x;
        EXPECT_EQ(At(x - 2, 100), 0x0000FFu) << x;
        EXPECT_EQ(At(x + 3, 100), 0u) << x;
        EXPECT_EQ(At(x, 110), 0u) << x;
    }
    // Half alpha over black halves the colour.
    device_clear(0xFF000000, 1.0f, 0, 7);
    style.angle = 0;
    style.alpha = 0.5f;
    physics_particles_draw_ext(world_->particles(), kScale, 0, 0, sprite_, 0, style);
    EXPECT_TRUE(ChannelsNear(At(52, 98), 0x00007F, 2));
    EXPECT_EQ(At(51, 100), 0u);
    EXPECT_EQ(At(60, 102), 0u);
}

}  // namespace
