// What every boss form and mid-boss does alike, through the real game: a form the view leaves
// behind is removed without a word.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated/game_variables.h"
#include "tests/game_code/boss_fixture.h"

namespace game_test {
namespace {

class BossForms : public BossTest {
protected:
    BossForms() {
        parts_ = {"obj_tankhull",     "obj_tankhull2",      "obj_genbuhead", "obj_en5_thr",
                  "obj_onafterimage", "obj_battleshipbody", "obj_powerup"};
    }
};

const char* const kForms[] = {
    "obj_tankboss",   "obj_tankjet",  "obj_shigeru",    "obj_st2midboss", "obj_genbu",    "obj_genbujet",
    "obj_battleship", "obj_yamada",   "obj_notthebees", "obj_musashi1",   "obj_musashi2", "obj_musashi3",
    "obj_st5boss1",   "obj_st5boss2", "obj_st5boss3",   "obj_brannic",    "obj_onishin",  "obj_onishin2",
    "obj_rakuga",     "obj_rakuga2",  "obj_rakugafinal"};

TEST_F(BossForms, AFormTheViewLeavesBehindIsRemovedWithNoEndOfItsOwn) {
    struct Push {
        const char* edge;
        double dx, dy;  // from the form's place at rest
    };
    const Push kPushes[] = {{"left", -600, 0}, {"right", 600, 0}, {"bottom", 0, 800}};
    for (const char* object : kForms)
        for (const Push& push : kPushes) {
            const std::string label = std::string(object) + " past the " + push.edge;
            const int form = Form(object, 1, 1);
            RunFrames(2);
            ASSERT_TRUE(Alive(form)) << label;
            // An enemy bullet that a form's end would turn into a coin.
            const int bullet = CreateAt("obj_bullet1", xv_ + 20, yv_ + 300);
            Set(bullet, "speed", 0);
            NewInstances forms("obj_en_parent"), wrecks("obj_en_dead"), dialogues("obj_ctrl_bosstext"),
                coins("obj_coin"), items("obj_powerup"), blasts("boom_gen_obj");
            Call("audio_stop_all");
            Set(form, "x", xv_ + 120 + push.dx);
            Set(form, "y", yv_ + 80 + push.dy);
            RunFrames(1);
            EXPECT_FALSE(Alive(form)) << label;
            EXPECT_TRUE(Alive(bullet)) << label;
            for (NewInstances* none : {&forms, &wrecks, &dialogues, &coins, &items, &blasts})
                EXPECT_TRUE(none->Take().empty()) << label;
            EXPECT_FALSE(Truth(Call("audio_is_playing", {double(res::snd_en_groundbossdeath)}))) << label;
            TearDown();
        }
}

}  // namespace
}  // namespace game_test
