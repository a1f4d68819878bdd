// Stage 3: the sea. Hover tanks, sailors and flying tanks steered by their movement, over
// sleeping ground objects that wake as the view nears them, then the battleship.

#include "game/common/game_code.h"
#include "game/stages/stage_schedule.h"

namespace {
namespace obj_ctrl_st3_parts {
using namespace stage;

// The variable names a slot on the controller's side of the call and the number is the tank's
// movement. Two tanks in one row are given different slots, such as ht and ht2 at 700; later rows
// use the same slots again.
Action hover(double dx, int32_t variable, double movement) {
    return keep(obj_hovertank, dx, -40, variable, movement);
}
// Same scheme as the hover tanks, with more slots. Mirrored pairs get different movements: at 960
// the left sailor has 3 and the right one 1.
Action sailor(double dx, int32_t variable, double movement) {
    return keep(obj_sailor, dx, -40, variable, movement);
}
// Starts at -88, 48 higher than the others, and its movement is fixed at 0, so a row chooses only
// the x and the slot.
Action flytank(double dx, int32_t variable) {
    return keep(obj_flytank, dx, -88, variable, 0);
}

// No row touches the camera before 5610. From there it gains 0.1 every 30 steps, from -1.1 to -2
// at 5880, and holds that until 8600. It then brakes to -0.4 by 8870 for the boss text, and from
// 9200 gains 0.1 every 10 steps, reaching -2 at 9350 in the very row that spawns the battleship. A
// change to one of these times or speeds shows as a jerk in the scrolling.
const Schedule kSchedule = {
    at({240}, {spawn(obj_enpowerup, 80, -40), spawn(obj_enbomb, 160, -40)}),
    at({400}, {hover(120, var::ht, 0)}),
    at({460}, {hover(120, var::ht, 1)}),
    at({520}, {hover(120, var::ht, 3)}),
    at({580}, {hover(120, var::ht, 2)}),
    at({640}, {hover(120, var::ht, 4)}),
    at({700, 820}, {hover(90, var::ht, 1), hover(150, var::ht2, 3)}),
    at({760, 880}, {hover(90, var::ht, 3), hover(150, var::ht2, 1)}),
    at({960}, {sailor(40, var::sailor, 3), sailor(200, var::sailor2, 1)}),
    at({1900}, {sailor(120, var::sailor3, 0)}),
    at({1960, 2080}, {sailor(80, var::sailor4, 3)}),
    at({2020, 2140}, {sailor(160, var::sailor5, 1)}),
    at({2230}, {sailor(80, var::sailor6, 3), sailor(160, var::sailor7, 1)}),
    at({2290}, {sailor(60, var::sailor8, 3), sailor(180, var::sailor9, 1)}),
    at({2350, 2470}, {sailor(40, var::sailor, 3), sailor(200, var::sailor2, 1)}),
    at({2410}, {sailor(40, var::sailor3, 4), sailor(200, var::sailor4, 2)}),
    at({2530}, {sailor(120, var::sailor5, 0)}),
    at({2590}, {sailor(80, var::sailor6, 0), sailor(160, var::sailor7, 0)}),
    at({2650}, {sailor(40, var::sailor8, 0), sailor(200, var::sailor9, 0)}),
    at({2710}, {sailor(70, var::sailor, 0), sailor(170, var::sailor2, 0)}),
    at({2780}, {sailor(100, var::sailor3, 0), sailor(140, var::sailor4, 0)}),
    at({3600}, {spawn(obj_enpowerup, 80, -40), spawn(obj_enbomb, 160, -40)}),
    at({3660}, {sailor(40, var::sailorx, 3), sailor(80, var::sailory, 3)}),
    at({3720}, {sailor(200, var::sailorx2, 1), sailor(160, var::sailory2, 1)}),
    at({3780}, {sailor(40, var::sailorx3, 3), sailor(80, var::sailory3, 3)}),
    at({3840}, {sailor(200, var::sailorx4, 1), sailor(160, var::sailory4, 1)}),
    at({5250}, {flytank(120, var::flytank)}),
    at({5310}, {sailor(40, var::sailor5, 4), sailor(200, var::sailor6, 2)}),
    at({5370}, {flytank(120, var::flytank2)}),
    at({5430}, {sailor(40, var::sailor7, 3), sailor(200, var::sailor8, 1)}),
    at({5550}, {flytank(60, var::flytank3), flytank(180, var::flytank4)}),
    at({5610}, {camera(-1.1)}),
    at({5640}, {camera(-1.2)}),
    at({5670}, {camera(-1.3)}),
    at({5700}, {camera(-1.4)}),
    at({5730}, {camera(-1.5)}),
    at({5760}, {camera(-1.6)}),
    at({5790}, {camera(-1.7)}),
    at({5820}, {camera(-1.8)}),
    at({5850}, {camera(-1.9)}),
    at({5880}, {camera(-2)}),
    at({8600}, {camera(-1.9)}),
    at({8630}, {camera(-1.8)}),
    at({8660}, {camera(-1.7)}),
    at({8690}, {camera(-1.6)}),
    at({8720}, {camera(-1.5)}),
    at({8750}, {music_fade(), spawn(obj_enpowerup, 60, -40), spawn(obj_enbomb, 180, -40), camera(-1.25)}),
    at({8780}, {camera(-1)}),
    at({8810}, {camera(-0.75)}),
    at({8840}, {camera(-0.5)}),
    at({8870}, {camera(-0.4)}),
    at({8900}, {boss_text(-80)}),
    at({9200}, {boss_music(), camera(-0.5)}),
    at({9210}, {camera(-0.6)}),
    at({9220}, {camera(-0.7)}),
    at({9230}, {camera(-0.8)}),
    at({9240}, {camera(-0.9)}),
    at({9250}, {camera(-1)}),
    at({9260}, {camera(-1.1)}),
    at({9270}, {camera(-1.2)}),
    at({9280}, {camera(-1.3)}),
    at({9290}, {camera(-1.4)}),
    at({9300}, {camera(-1.5)}),
    at({9310}, {camera(-1.6)}),
    at({9320}, {camera(-1.7)}),
    at({9330}, {camera(-1.8)}),
    at({9340}, {camera(-1.9)}),
    at({9350}, {spawn(obj_battleship, 120, -334), camera(-2)}),
};

}  // namespace obj_ctrl_st3_parts
}  // namespace

// The sleepers are put down once, here, and Step then relies on the matching helper to run the
// stage with them.
GAME_EVENT(obj_ctrl_st3, Create, 0) {
    using namespace obj_ctrl_st3_parts;
    stage::begin(self, 3, -1, false);
    background_alpha(self)[1] = 0.25;
    background_visible(self)[1] = 1;
    // Both layers get the same speed, so the faint layer 1 doesn't slide up or down against layer
    // 0.
    background_vspeed(self)[0] = 0.5;
    background_vspeed(self)[1] = 0.5;
    stage::sleepers_down(self);
    // A separate object, created once for the stage; Step doesn't touch it.
    instance_create(0, 0, obj_draw_cloud);
}

// Hands over the schedule itself, where stages 1 and 2 pass it a time from tick. There is no end
// count or wake-up call here either, so a change to the order of a step can't be made in this
// event alone.
GAME_EVENT(obj_ctrl_st3, Step, 0) {
    using namespace obj_ctrl_st3_parts;
    stage::step_with_sleepers(self, kSchedule);
}
