// Stage 1: the city. Fighters in waves over placed ground enemies, then the tank boss, which the
// scenery answers with a white flash and the scrolling boss backdrop.

#include "game/common/game_code.h"
#include "game/stages/stage_schedule.h"

namespace {
namespace obj_ctrl_st1_parts {
using namespace stage;

// Run by the row at 6460, the one that spawns the boss. It only makes layer 6 visible and raises a
// request; Step does the fading. Rows are performed at the end of Step, so the white starts to
// rise one step later.
void call_boss(Inst self) {
    background_visible(self)[6] = 1;
    // Stays 1 until Step finds layer 6 at full white and puts it back to 0.
    self[var::bosstransit] = 1;
}

// A row with several times repeats its actions at those times, so neighbouring rows interleave:
// the three obj_otaku rows from 510 give a group every 30 steps up to 690, then at 705, 720, 730,
// 740 and 750.
const Schedule kSchedule = {
    at({30}, {camera(-0.1)}),
    at({90}, {camera(-0.2)}),
    at({150}, {camera(-0.3)}),
    at({270}, {spawn(obj_en1b, 60, -40), spawn(obj_en1b, 180, -40)}),
    at({330}, {spawn(obj_en1b, 90, -40), spawn(obj_en1b, 150, -40)}),
    at({390}, {spawn(obj_en1, 60, -40), spawn(obj_en1, 180, -40)}),
    at({510, 600, 690, 730}, {spawn(obj_otaku, 120, -40)}),
    at({540, 630, 705, 740}, {spawn(obj_otaku, 70, -40), spawn(obj_otaku, 170, -40)}),
    at({570, 660, 720, 750}, {spawn(obj_otaku, 80, -40), spawn(obj_otaku, 160, -40)}),
    at({1000, 1360, 1600, 1690}, {spawn(obj_en1, 100, -40), spawn(obj_en1, 140, -40)}),
    at({1090, 1270, 1420, 1540, 1630, 1675}, {spawn(obj_en1, 80, -40), spawn(obj_en1, 160, -40)}),
    at({1180, 1480, 1660}, {spawn(obj_en1, 50, -40), spawn(obj_en1, 190, -40)}),
    at({1850}, {spawn(obj_enpowerup, 80, -40), spawn(obj_enbomb, 160, -40)}),
    at({1910, 2030, 2150}, {spawn_either(obj_otaku, 40, 80, -40), spawn_either(obj_otaku, 160, 200, -40)}),
    at({1970, 2090}, {spawn_either(obj_otaku, 60, 100, -40), spawn_either(obj_otaku, 140, 180, -40)}),
    at({2400}, {spawn(obj_dragon, 120, -56)}),
    at({2580}, {spawn(obj_dragon, 60, -56), spawn(obj_dragon, 180, -56)}),
    at({2700}, {spawn(obj_dragon, 120, -56)}),
    at({2730, 2760, 2790, 2820},
       {spawn(obj_en1, 50, -40), spawn(obj_en1b, 120, -40), spawn(obj_en1, 170, -40)}),
    at({3300, 3420, 3540}, {spawn(obj_en1, 50, -40), spawn(obj_otaku, 120, -40), spawn(obj_en1, 170, -40)}),
    at({3360, 3480}, {spawn(obj_en1, 60, -40), spawn(obj_otaku, 120, -40), spawn(obj_en1, 160, -40)}),
    at({3660, 3780, 3840}, {spawn(obj_en1b, 40, -40), spawn(obj_otaku, 80, -40), spawn(obj_en1b, 120, -40),
                            spawn(obj_otaku, 160, -40), spawn(obj_en1b, 200, -40)}),
    at({3960}, {spawn(obj_otaku, 100, -40), spawn(obj_otaku, 140, -40)}),
    at({4020}, {spawn(obj_otaku, 80, -40), spawn(obj_otaku, 160, -40)}),
    at({4080}, {spawn(obj_otaku, 60, -40), spawn(obj_otaku, 180, -40)}),
    at({4140}, {spawn(obj_enpowerup, 120, -40)}),
    at({4220}, {spawn(obj_dragon, 80, -40)}),
    at({4500, 4620, 4740, 4860, 4980},
       {spawn(obj_en1, 60, -40), spawn(obj_en1, 120, -40), spawn(obj_en1, 180, -40)}),
    at({4680, 4920, 5040},
       {spawn(obj_otaku, 40, -40), spawn(obj_dragon, 120, -40), spawn(obj_otaku, 200, -40)}),
    at({5160}, {spawn(obj_dragon, 80, -40), spawn(obj_dragon, 160, -40)}),
    at({5700}, {spawn(obj_enpowerup, 80, -40), spawn(obj_enbomb, 160, -40), music_fade()}),
    at({6055}, {camera(-0.2), boss_text(0)}),
    at({6115}, {camera(-0.15)}),
    at({6175}, {camera(-0.1)}),
    at({6220}, {camera(0)}),
    at({6460}, {boss_music(), custom(call_boss), spawn(obj_tankboss, 120, -270)}),
};

}  // namespace obj_ctrl_st1_parts
}  // namespace

GAME_EVENT(obj_ctrl_st1, Create, 0) {
    using namespace obj_ctrl_st1_parts;
    stage::begin(self, 1, 0, true);
}

// The backdrop code doesn't look at the clock, so a flash under way goes on even in a step where
// tick gives no time to perform.
GAME_EVENT(obj_ctrl_st1, Step, 0) {
    using namespace obj_ctrl_st1_parts;
    // 7000 is 540 past the last row, where the boss comes.
    if (stage::count_to_clear(self, 7000)) stage::create_clear(self);
    stage::wake_near_view();
    // The boss backdrop: a white flash comes up while the transit is asked for; at full white the
    // city becomes the boss backdrop, then the white fades out again.
    if (self[var::bosstransit] == 1 && background_alpha(self)[6] < 1) background_alpha(self)[6] += 0.02;
    // From clear, 0.02 a step takes about 50 steps to get here. The picture and its speed change
    // under full white, which hides the jump.
    if (background_alpha(self)[6] == 1) {
        background_index(self)[0] = bkg_bossbkg;
        background_vspeed(self)[0] = 6;
        // Lets the block below start the fade in this same step. Left at 1, the white would stay
        // up.
        self[var::bosstransit] = 0;
    }
    if (self[var::bosstransit] == 0) {
        if (background_alpha(self)[6] > 0) background_alpha(self)[6] -= 0.02;
        // Not reached while the request is 1. The boss arrives in the step that raises it, so
        // without that guard the backdrop would change before the white had covered the city.
        if (instance_exists(obj_en_boss_air)) background_index(self)[0] = bkg_bossbkg;
    }
    const int time = stage::tick(self);
    if (time >= 0) kSchedule.perform(self, time);
}
