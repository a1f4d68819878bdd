#pragma once
// A field for enemies and bosses in the real game: the steps run without the drawing pass, rank
// and shadows are off, the threat level is 1, the view's corner is known; after each case every
// enemy, bullet, pickup and effect they leave is removed, with the parts a test names (`parts_`).

#include <vector>

#include "tests/game_code/game_fixture.h"

namespace game_test {

class FieldTest : public GameTest {
protected:
    static void SetUpTestSuite() {
        GameTest::SetUpTestSuite();
        RunFrames(3);
        // Nothing here is about pictures.
        Call("draw_enable_drawevent", {0.0});
    }
    static void TearDownTestSuite() { Call("draw_enable_drawevent", {1.0}); }
    void SetUp() override {
        SetGlobal("rank", 0);
        SetGlobal("drawshadow", 0);
        SetGlobal("threatlevel", 1);
        RunFrames(1);
        xv_ = Global("xview").real;
        yv_ = Global("yview").real;
    }
    void TearDown() override {
        for (const char* object :
             {"obj_en_parent", "obj_bullettarget", "obj_coin", "obj_hitbox", "obj_player",
              "obj_ctrl_bosstext", "obj_ctrl_healthbar", "obj_en_dead", "boom_gen_obj", "boom_obj",
              "obj_emitsmoke", "obj_emitsmokesmall", "obj_medalgenblink", "obj_explosion"})
            DestroyAll(object);
        for (const char* object : parts_) DestroyAll(object);
    }

    std::vector<const char*> parts_;
    double xv_ = 0, yv_ = 0;
};

}  // namespace game_test
