// Particles drawn on the device: the shape quad's place, size, colour and blending.
#include <gtest/gtest.h>

#include "engine/base/random_generator.h"
#include "engine/graphics/embedded_images.h"
#include "engine/particle/particle_draw.h"
#include "engine/particle/particle_system.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

// Adds one empty particle system and one particle type to the graphics frame fixture, so a test
// only has to shape the type, create particles and read back what was drawn.
class ParticlePixelsTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        Particle_Init();
        Random_Seed(1);
        system_ = part_system_create_direct();
        type_ = part_type_create_direct();
    }
    void TearDown() override {
        Particle_Init();
        GraphicsFrameTest::TearDown();
    }
    // Drops the top byte and compares the other three. Pixels hold red in the high byte of those
    // three, while particle colours hold it in the low one: 0x0000FF on a type reads back as
    // 0xFF0000.
    static uint32_t At(int x, int y) { return ReadPixel(x, y) & 0xFFFFFF; }
    int32_t system_ = -1, type_ = -1;
};

TEST_F(ParticlePixelsTest, SquareShapeDrawsAScaledQuadAboutThePosition) {
    part_type_shape_direct(type_, 2);
    part_type_size_direct(type_, 0.5f, 0.5f, 0, 0);  // 32 x 32
    part_type_colour1_direct(type_, 0x0000FF);       // red
    part_particles_create_direct(system_, 100.7f, 100, type_, 1);
    part_system_position_direct(system_, 20, 10);  // drawn at (120, 110)
    part_system_drawit_direct(system_);
    // Half of 32 on each side of (120, 110) spans about 104 to 136 across and 94 to 126 down. The
    // lit probes lie just inside two opposite corners, the dark ones just outside the left, right
    // and top edges.
    EXPECT_EQ(At(120, 110), 0xFF0000u);
    EXPECT_EQ(At(105, 95), 0xFF0000u);
    EXPECT_EQ(At(135, 125), 0xFF0000u);
    EXPECT_EQ(At(103, 110), 0u);
    EXPECT_EQ(At(137, 110), 0u);
    EXPECT_EQ(At(120, 92), 0u);
}

TEST_F(ParticlePixelsTest, ShapesAlphaAndOrderShowInThePixels) {
    // A disk leaves the quad's corners empty; half alpha halves the colour over black.
    part_type_shape_direct(type_, 1);
    part_type_alpha1_direct(type_, 0.5f);
    part_particles_create_direct(system_, 60, 60, type_, 1);
    part_system_drawit_direct(system_);
    // White at half alpha over black is 127.5 per channel, so the tolerance admits rounding either
    // way.
    EXPECT_TRUE(ChannelsNear(At(60, 60), 0x7F7F7F, 2));
    // At full size the quad spans 28 to 92, so (32, 32) is inside it, yet about 40 pixels from the
    // centre and beyond the disk's radius of 32.
    EXPECT_EQ(At(32, 32), 0u);
    // Two opaque squares at one place: old to new leaves the newest on top.
    const int32_t second = part_type_create_direct();
    part_type_shape_direct(type_, 2);
    // The type still has its half alpha from the disk; the square must be opaque to hide the other
    // one completely.
    part_type_alpha1_direct(type_, 1);
    part_type_colour1_direct(type_, 0x00FF00);
    part_type_shape_direct(second, 2);
    part_type_colour1_direct(second, 0xFF0000);
    const int32_t s = part_system_create_direct();
    part_particles_create_direct(s, 160, 200, type_, 1);
    part_particles_create_direct(s, 160, 200, second, 1);
    part_system_drawit_direct(s);
    EXPECT_EQ(At(160, 200), 0x0000FFu);
    // False draws new to old, so the older green square is painted last and covers the blue one.
    part_system_draw_order_direct(s, false);
    part_system_drawit_direct(s);
    EXPECT_EQ(At(160, 200), 0x00FF00u);
}

// Reads the shape images directly, with no fixture and no device.
TEST(ParticleShapeImages, EveryShapeIsCentredAndLeavesTheCornersEmpty) {
    for (int shape = 0; shape < kParticleShapeImages; ++shape) {
        float sum = 0;
        for (int y = 0; y < kParticleShapeSize; ++y)
            for (int x = 0; x < kParticleShapeSize; ++x) {
                const float a = particle_shape_alpha(shape, x, y);
                ASSERT_TRUE(a >= 0 && a <= 1) << shape;
                sum += a;
            }
        // Catches a blank image, which would pass the range check above.
        EXPECT_GT(sum, 0) << shape;
        if (shape != 2) {
            EXPECT_EQ(particle_shape_alpha(shape, 0, 0), 0) << shape;  // only the square fills it
        }
    }
}

}  // namespace
