// Stage 5: the base. The camera's pace brings the placed ground enemies on; the script adds
// carriers, little mechas, the boss layer and the boss.

#include "game/common/game_code.h"
#include "game/stages/stage_schedule.h"

namespace {
namespace obj_ctrl_st5_parts {
using namespace stage;

// Scripts a level whose difficulty depends as much on scroll speed as on spawns. The table changes
// the camera speed and drops carriers and mechas, and at clock 7050 it calls show_boss_layer to
// turn background layer 2 into the boss backdrop just before the boss text is created. Create
// gives that layer its first look and starts the clock; Step runs the end count, the wake-up strip
// and the table in that order.
void show_boss_layer(Inst self) {
    background_index(self)[2] = bkg_st5bosslayer;
    background_vspeed(self)[2] = 1;
    background_visible(self)[2] = 1;
    // Without vertical tiling, a layer moving one pixel per step would scroll out of view.
    background_vtiled(self)[2] = 1;
}

// Each speed holds until the next camera row, so moving one row shifts when every placed object
// further up is met. At -0.5, for example, the first 3600 steps cover about 1800 pixels.
const Schedule kSchedule = {
    at({300}, {spawn(obj_enpowerup, 120, -40)}),
    at({3600}, {spawn(obj_enpowerup, 60, -40), spawn(obj_enbomb, 120, -40), spawn(obj_enpowerup, 180, -40),
                camera(-0.6)}),
    at({3630}, {camera(-0.7)}),
    at({3660}, {camera(-0.8)}),
    at({3690}, {camera(-0.9)}),
    at({3720}, {camera(-1)}),
    at({3900, 4020, 4140, 4260, 4320, 4380}, {spawn(obj_littlemecha, 120, -40)}),
    at({4450}, {camera(-1.25)}),
    at({4480}, {camera(-1.5)}),
    at({5180}, {camera(-1.75)}),
    at({5300}, {spawn(obj_enpowerup, 60, -40), spawn(obj_enbomb, 120, -40), spawn(obj_enpowerup, 180, -40),
                camera(-2)}),
    at({6850}, {camera(-1.75)}),
    at({6880}, {camera(-1.5)}),
    at({6895}, {camera(-1)}),
    at({6900}, {music_fade(), spawn(obj_enpowerup, 80, -40), spawn(obj_enbomb, 160, -40)}),
    at({6910}, {camera(-0.5)}),
    at({6925}, {camera(-0.25)}),
    at({7050}, {custom(show_boss_layer), boss_text(-80)}),
    at({7350}, {boss_music(), camera(-0.5)}),
    at({7365}, {camera(-0.7)}),
    at({7380}, {camera(-0.9)}),
    at({7395}, {camera(-1.1)}),
    at({7410}, {camera(-1.3)}),
    at({7525}, {camera(-1.5)}),
    at({7540}, {camera(-1.75)}),
    at({7555}, {spawn(obj_st5boss1, 120, -90), camera(-2)}),
    at({7570}, {camera(-2.25)}),
    at({7585}, {camera(-2.5)}),
    at({7600}, {camera(-2.75)}),
    at({7615}, {camera(-3)}),
};

}  // namespace obj_ctrl_st5_parts
}  // namespace

GAME_EVENT(obj_ctrl_st5, Create, 0) {
    using namespace obj_ctrl_st5_parts;
    stage::begin(self, 5, -0.5, true);
    // show_boss_layer changes this layer's picture and speed but not its alpha, so the 0.5 set
    // here carries over to the boss backdrop.
    background_alpha(self)[2] = 0.5;
    background_vspeed(self)[0] = 0.3;
    background_vspeed(self)[2] = 0.41;
    background_vspeed(self)[5] = 0.5;
    stage::sleepers_down(self);
}

GAME_EVENT(obj_ctrl_st5, Step, 0) {
    using namespace obj_ctrl_st5_parts;
    // No saucer slots are used here, so iteration is never set; a saucer action added to the table
    // would need it set in Create.
    stage::step_with_sleepers(self, kSchedule);
}
