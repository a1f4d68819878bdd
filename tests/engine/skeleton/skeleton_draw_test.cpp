// Skeleton sprites drawn offscreen through the vertex batch and read back.
#include <gtest/gtest.h>

#include "engine/graphics/draw_colour.h"
#include "engine/skeleton/skeleton_sprite_wiring.h"
#include "engine/skeleton_builtins/skeleton_builtins.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_draw.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/skeleton/skeleton_test_support.h"

namespace {

constexpr uint32_t kSkeletonRed = 0xFF0000, kSkeletonGreen = 0x00FF00, kSkeletonBlue = 0x0000FF,
                   kSkeletonBlack = 0, kSkeletonWhite = 0xFFFFFF;

class SkeletonDrawTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        if (IsSkipped()) return;
        skeleton_sprite_hooks_install();
        skeleton_hooks_install();
        sprite_ = LoadHero();
        ASSERT_TRUE(sprite_->is_loaded()) << sprite_->error();
    }
    static uint32_t At(int x, int y) { return ReadPixel(x, y) & 0xFFFFFF; }
    struct Expect {
        int x, y;
        uint32_t rgb;
    };
    static void Check(const std::vector<Expect>& expected, const char* what) {
        for (const Expect& e : expected)
            EXPECT_TRUE(ChannelsNear(At(e.x, e.y), e.rgb, 2))
                << what << " at " << e.x << "," << e.y << ": " << std::hex << At(e.x, e.y);
    }
    std::unique_ptr<CSkeletonSprite> sprite_;
};

TEST_F(SkeletonDrawTest, TheArmSwingsUpBetweenTwoTimes) {
    sprite_->draw_time("swing", nullptr, 0, 100, 100, 1, 1, 0, int32_t(kSkeletonWhite), 1);
    Check({{100, 100, kSkeletonRed},  // body about the root
           {93, 93, kSkeletonRed},    // its corners
           {107, 107, kSkeletonRed},
           {130, 100, kSkeletonGreen},  // hand at the arm's end
           {75, 100, kSkeletonBlue},    // mesh tail
           {115, 100, kSkeletonBlack},
           {100, 70, kSkeletonBlack},
           {65, 100, kSkeletonBlack}},
          "time 0");
    sprite_->draw_time("swing", nullptr, 0.5f, 100, 220, 1, 1, 0, int32_t(kSkeletonWhite), 1);
    Check({{100, 220, kSkeletonRed},
           {100, 190, kSkeletonGreen},
           {130, 220, kSkeletonBlack},
           {75, 220, kSkeletonBlue}},
          "time 0.5");
}

TEST_F(SkeletonDrawTest, AWeightedMeshBendsWithItsBonesAlongTheCurve) {
    auto flag = LoadFixtureSkeleton("flag.json");
    ASSERT_TRUE(flag->is_loaded()) << flag->error();
    // At 0.25 s the curve has hardly begun (a straight key would be halfway): the strip is flat.
    flag->draw_time("lift", nullptr, 0.25f, 60, 100, 1, 1, 0, int32_t(kSkeletonWhite), 1);
    Check({{62, 100, kSkeletonBlue},
           {80, 100, kSkeletonBlue},
           {98, 100, kSkeletonBlue},
           {80, 80, kSkeletonBlack},
           {98, 62, kSkeletonBlack}},
          "time 0.25");
    // At 0.5 s the tip is up 40 and the middle, half on each bone, up 20.
    flag->draw_time("lift", nullptr, 0.5f, 60, 220, 1, 1, 0, int32_t(kSkeletonWhite), 1);
    Check({{62, 220, kSkeletonBlue},
           {80, 200, kSkeletonBlue},
           {98, 182, kSkeletonBlue},
           {80, 220, kSkeletonBlack},
           {98, 220, kSkeletonBlack}},
          "time 0.5");
}

TEST_F(SkeletonDrawTest, PlacementScaleAngleSkinAndColour) {
    // Turned a quarter counter-clockwise: the hand is above the root.
    sprite_->draw(nullptr, nullptr, 0, 60, 60, 1, 1, 90, int32_t(kSkeletonWhite), 1, nullptr);
    Check({{60, 30, kSkeletonGreen}, {90, 60, kSkeletonBlack}}, "turned");
    // Mirrored by a negative x scale: the hand on the left, the tail on the right.
    sprite_->draw(nullptr, nullptr, 0, 150, 60, -1, 1, 0, int32_t(kSkeletonWhite), 1, nullptr);
    Check({{120, 60, kSkeletonGreen}, {175, 60, kSkeletonBlue}}, "mirrored");
    // The "alt" skin shows the hand in blue; the colour tints every slot.
    sprite_->draw(nullptr, "alt", 0, 60, 150, 1, 1, 0, int32_t(kSkeletonWhite), 1, nullptr);
    Check({{90, 150, kSkeletonBlue}, {60, 150, kSkeletonRed}}, "alt skin");
    sprite_->draw(nullptr, nullptr, 0, 60, 250, 1, 1, 0, 0x0000FF, 1, nullptr);  // red tint
    Check({{60, 250, kSkeletonRed}, {90, 250, kSkeletonBlack}}, "tinted");
}

TEST_F(SkeletonDrawTest, SlotAlphaTimesDrawAlphaGivesTheVertexAlpha) {
    CSkeletonInstance state(*sprite_);
    state.apply_pose(0, 120, 120, 1, 1, 0, nullptr);
    for (SkeletonSlot& slot : state.pose()->slots) slot.a = 0.5f;
    CSkeletonSprite::draw_attachments(*state.pose(), int32_t(kSkeletonWhite), 0.5f);
    // 0.5 × 0.5 × 255 truncates to 63: red over black blends to 63.
    EXPECT_NEAR(int(At(120, 120) >> 16), 63, 1);
}

TEST_F(SkeletonDrawTest, CollisionShapesTakeTheDrawColour) {
    draw_set_colour_direct(kSkeletonGreen);
    sprite_->draw_collision(nullptr, 0, 100, 100, 1, 1, 0, int32_t(kSkeletonRed));
    // The box spans 90 to 138 across and 90 to 110 down; the hit box's left edge is at 90.
    const uint32_t edge = At(90, 100) | At(89, 100);
    EXPECT_TRUE(ChannelsNear(edge, kSkeletonGreen, 2)) << std::hex << edge;
    EXPECT_TRUE(ChannelsNear(At(100, 100), kSkeletonBlack, 2));               // lines only
    EXPECT_TRUE(ChannelsNear(At(130, 96) | At(130, 95), kSkeletonGreen, 2));  // the hand's box top
}

TEST_F(SkeletonDrawTest, SpriteDrawingPosesTheFrame) {
    CSprite sprite;
    sprite.kind = kSpriteKindSkeleton;
    sprite.skeleton = HeroForSprite();
    sprite.frame_count = kSkeletonFrameCount;
    SpriteDraw(sprite, 15, 100, 250, 1, 1, 0, int32_t(kSkeletonWhite), 1);  // frame 15 of "swing"
    Check({{100, 220, kSkeletonGreen}, {130, 250, kSkeletonBlack}}, "frame 15");
    SpriteDrawSimple(sprite, 0, 180, 250);
    Check({{210, 250, kSkeletonGreen}}, "simple");
}

}  // namespace
