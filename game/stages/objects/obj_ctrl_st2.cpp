// Stage 2: the river. Bikers and fighters over placed ground enemies, a mid-boss that holds back
// the waves after it, a stream of bikers, then the boss over its own backdrop.

#include "game/common/game_code.h"
#include "game/stages/stage_schedule.h"

namespace {
namespace obj_ctrl_st2_parts {
using namespace stage;

// Performed at 7850, 75 steps before the boss, so layer 4 already repeats vertically when its
// speed starts to climb.
void tile_boss_backdrop(Inst self) {
    background_vtiled(self)[4] = 1;
}
// Adds to the speed instead of setting it, so the result depends on how often it runs: the six
// times from 7935 to 7985 add 6 in all. Another time in that row makes the backdrop faster for
// good.
void speed_up_boss_backdrop(Inst self) {
    background_vspeed(self)[4] += 1;
}

// Builds the action only; the biker appears when the schedule performs the row. The height is
// fixed at -40, above the view, so a row gives just the x.
Action biker(double dx) {
    return spawn(obj_bosozoku, dx, -40);
}
Action biker2(double dx) {
    return spawn(obj_bosozoku2, dx, -40);
}
Action en1c(double dx) {
    return spawn(obj_en1c, dx, -40);
}

// Rows are grouped by what they send, so their times overlap and must be read together. In the
// biker stream from 6450 the gap between pairs shrinks from 50 steps to 15 by 7215, while the
// lanes keep their order: 40 and 200, 80 and 160, 120, then back out. Moving one time breaks that
// pattern. The end runs in a chain: music fade at 7450, boss track at 7850, camera up to -2.0 by
// 7895, boss at 7925.
const Schedule kSchedule = {
    at({30}, {camera(-0.1)}),
    at({90}, {camera(-0.2)}),
    at({150}, {spawn(obj_enpowerup, 80, -40), spawn(obj_enbomb, 120, -40), spawn(obj_enpowerup, 160, -40),
               camera(-0.3)}),
    at({210}, {camera(-0.4)}),
    at({270}, {camera(-0.5)}),
    at({330}, {biker(90), biker(150), camera(-0.6)}),
    at({390}, {biker(60), biker(180), camera(-0.7)}),
    at({450}, {camera(-0.8)}),
    at({510}, {camera(-0.9)}),
    at({570}, {camera(-1.0)}),
    at({1980}, {camera(-1.25), spawn(obj_dragon, 120, -40)}),
    at({2040}, {camera(-1.5), spawn(obj_en1b, 90, -40), spawn(obj_en1b, 150, -40)}),
    at({2100}, {spawn(obj_en1b, 60, -40), spawn(obj_en1b, 180, -40)}),
    at({3100}, {en1c(60), biker(120), en1c(180), camera(-1.25)}),
    at({3160}, {en1c(60), biker(120), en1c(180), camera(-1.0)}),
    at({3220}, {en1c(60), biker(120), en1c(180), camera(-0.75)}),
    at({3280}, {en1c(60), biker(120), en1c(180), camera(-0.5)}),
    at({3340}, {en1c(60), biker(120), en1c(180), camera(-0.25)}),
    at({3400}, {spawn(obj_st2midboss, 120, -40)}),
    at({3700}, {camera(-0.5)}),
    at({4000}, {camera(-0.75)}),
    at_unless(obj_st2midboss, {4200, 4300, 4400, 4500, 4600, 4700, 4800, 4900, 4960, 5020, 5080, 5140, 5170},
              {en1c(40), biker2(80), en1c(120), biker2(160), en1c(200)}),
    at({5200}, {biker(120)}),
    at({5290}, {biker(90), biker(150)}),
    at({5350}, {biker(60), biker(180)}),
    at({5470}, {biker2(120)}),
    at({5500}, {biker(60), biker(180)}),
    at({5530}, {biker(90), biker(150)}),
    at({5560}, {biker(120)}),
    at({5590}, {spawn(obj_enpowerup, 80, -40), spawn(obj_enbomb, 160, -40)}),
    at({5620, 5650, 5680, 5710, 5740}, {biker2(60), biker2(180)}),
    at({5800}, {biker(120)}),
    at({5801}, {camera(-1.0)}),
    at({5840}, {biker(80), biker(160)}),
    at({5880}, {biker(40), biker(200)}),
    at({5901}, {camera(-1.25)}),
    at({5920}, {biker(80), biker(160)}),
    at({5960}, {biker(120)}),
    at({6000}, {biker(80), biker(160)}),
    at({6001}, {camera(-1.5)}),
    at({6040}, {biker(40), biker(200)}),
    at({6140}, {spawn(obj_dragon, 120, -40)}),
    at({6180}, {spawn(obj_dragon, 60, -40), spawn(obj_dragon, 180, -40)}),
    at({6220, 6260}, {spawn(obj_dragon, 120, -40)}),
    at({6300}, {biker(80), biker(160)}),
    at({6340}, {biker(40), biker(200)}),
    // The biker stream closes in from the outer lanes to the middle and opens out again.
    at({6450, 6820, 7060, 7215, 7345}, {biker2(40), biker2(200)}),
    at({6500, 6780, 6850, 7030, 7080, 7200, 7230, 7330}, {biker2(80), biker2(160)}),
    at({6550, 6740, 6880, 7000, 7100, 7180, 7245, 7315}, {biker2(120)}),
    at({6600, 6700, 6910, 6970, 7120, 7160, 7260, 7290}, {biker2(160), biker2(80)}),
    at({6650, 6940, 7140, 7275}, {biker2(200), biker2(40)}),
    at({7101}, {camera(-1.25)}),
    at({7201}, {camera(-1.0)}),
    at({7301}, {camera(-0.75)}),
    at({7401}, {camera(-0.5)}),
    at({7450}, {music_fade(), spawn(obj_enpowerup, 160, -40), spawn(obj_enbomb, 80, -40)}),
    at({7501}, {boss_text(-80), camera(-0.4)}),
    at({7601}, {camera(-0.25)}),
    at({7850}, {custom(tile_boss_backdrop), boss_music(), camera(-0.5)}),
    at({7880}, {camera(-1.0)}),
    at({7895}, {camera(-2.0)}),
    at({7925}, {spawn(obj_genbu, 120, -114)}),
    at({7935, 7945, 7955, 7965, 7975, 7985}, {custom(speed_up_boss_backdrop)}),
};

}  // namespace obj_ctrl_st2_parts
}  // namespace

GAME_EVENT(obj_ctrl_st2, Create, 0) {
    using namespace obj_ctrl_st2_parts;
    stage::begin(self, 2, 0, false);
    // Layers 1 and 2 are see-through and drift apart: with -0.4 against 0.4 sideways and 0.5
    // against 1 down, 100 steps part them by 80 pixels across and 50 down.
    background_alpha(self)[1] = 0.5;
    background_hspeed(self)[1] = -0.4;
    background_vspeed(self)[1] = 0.5;
    background_alpha(self)[2] = 0.25;
    background_hspeed(self)[2] = 0.4;
    background_vspeed(self)[2] = 1;
}

// Unlike stage 1, it has no backdrop code of its own: the changes for the boss come from custom
// rows in the schedule, so they keep to its clock.
GAME_EVENT(obj_ctrl_st2, Step, 0) {
    using namespace obj_ctrl_st2_parts;
    // 9000 is 1075 past the boss's row at 7925.
    if (stage::count_to_clear(self, 9000)) stage::create_clear(self);
    stage::wake_near_view();
    const int time = stage::tick(self);
    // A negative time from tick means that no row is performed in this step.
    if (time >= 0) kSchedule.perform(self, time);
}
