// The physics debug views drawn on the device.
#include "engine/physics/physics_debug_draw.h"

#include <gtest/gtest.h>

#include "engine/graphics/draw_colour.h"
#include "engine/physics/physics_joint.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

class PhysicsDebugDrawTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        world_ = std::make_unique<CPhysicsWorld>(0.1f, 60);
    }
    void TearDown() override {
        world_.reset();
        GraphicsFrameTest::TearDown();
    }
    // A body at (x, y) pixels with a box of the half size (pixels) or, when circle, a circle.
    b2Body* Body(b2BodyType type, float x, float y, float half, bool circle = false) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x * 0.1f, y * 0.1f);
        b2Body* body = world_->library().CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(half * 0.1f, half * 0.1f);
        b2CircleShape round;
        round.m_radius = half * 0.1f;
        round.m_p.Set(half * 0.1f, 0);  // off the origin
        body->CreateFixture(circle ? static_cast<const b2Shape*>(&round) : &box, 1);
        return body;
    }
    static uint32_t At(int x, int y) { return ReadPixel(x, y) & 0xFFFFFF; }
    // Whether a pixel of the colour lies within one pixel of (x, y) (lines and outlines land on
    // either side of an exact edge).
    static bool Near(int x, int y, uint32_t colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(x + dx, y + dy) == colour) return true;
        return false;
    }
    std::unique_ptr<CPhysicsWorld> world_;
};

TEST_F(PhysicsDebugDrawTest, ShapesAreFilledInTheLibrarysColoursAtPixelScale) {
    Body(b2_staticBody, 60, 60, 20);
    Body(b2_dynamicBody, 160, 60, 10);
    world_->draw_debug(1);
    // Static green-grey (0.5, 0.9, 0.5) and awake dynamic pink (0.9, 0.7, 0.7), each v x 256.
    EXPECT_EQ(At(60, 60), 0x80E680u);
    EXPECT_EQ(At(45, 75), 0x80E680u);
    EXPECT_EQ(At(160, 60), 0xE6B3B3u);
    EXPECT_EQ(At(60, 90), 0u);
    EXPECT_EQ(At(175, 60), 0u);
    // The drawing colour stays the last one the library used.
    EXPECT_EQ(draw_get_colour_direct() & 0xFFFFFF, colour_from_rgb(128, 230, 128));
}

TEST_F(PhysicsDebugDrawTest, FlagsWithoutALibraryViewDrawNothingAndJointsDrawAlone) {
    b2Body* a = Body(b2_staticBody, 60, 60, 20);
    b2Body* b = Body(b2_dynamicBody, 160, 60, 10);
    world_->draw_debug(16 | 32);
    EXPECT_EQ(At(60, 60), 0u);
    b2DistanceJointDef def;
    def.Initialize(a, b, a->GetPosition(), b->GetPosition());
    world_->library().CreateJoint(&def);
    world_->draw_debug(2);
    EXPECT_EQ(At(60, 60), 0u);   // no shapes
    EXPECT_NE(At(110, 60), 0u);  // the joint's line between the anchors
    EXPECT_EQ(At(110, 65), 0u);
}

TEST_F(PhysicsDebugDrawTest, AnInstanceViewOutlinesItsCircleAtTheBodyOriginAndCrossesRevoluteAnchors) {
    b2Body* body = Body(b2_dynamicBody, 100, 100, 20, true);
    b2Body* other = Body(b2_staticBody, 200, 200, 5);
    b2RevoluteJointDef def;
    def.Initialize(body, other, b2Vec2(20, 25));  // (200, 250) pixels
    world_->library().CreateJoint(&def);
    CPhysicsObject object;
    object.body = body;
    draw_set_colour_direct(0x00FF00);
    physics_object_draw_debug(&object, 10);
    EXPECT_TRUE(Near(100, 80, 0x00FF00));  // the outline's top, around the origin not the circle's centre
    EXPECT_TRUE(Near(80, 100, 0x00FF00));
    EXPECT_EQ(At(100, 100), 0u);
    EXPECT_EQ(At(140, 100), 0u);
    EXPECT_TRUE(Near(201, 251, 0x00FF00));  // the cross
    EXPECT_TRUE(Near(199, 251, 0x00FF00));
    EXPECT_EQ(At(200, 246), 0u);
}

}  // namespace
