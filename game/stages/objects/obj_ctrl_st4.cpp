// Stage 4: saucer squadrons over water. Every saucer's id is kept in ufo[] so that its movement,
// which turns or drifts it toward the middle, is set before its first step.

#include "game/common/game_code.h"
#include "game/stages/stage_schedule.h"

namespace {
namespace obj_ctrl_st4_parts {
using namespace stage;

// Plays a whole level from one table that is built once and only read afterwards. The short
// helpers fix the object and the -32 height and pass on the horizontal offset and movement code;
// the actions they return do nothing until the clock reaches their row. Create sets the clock, the
// camera and the slot counter, then Step advances the clock by one and runs the rows listed for
// the new value. Create has to run first, because Step reads iteration, stage_time and deactivated
// without setting defaults for them.
Action u2(double dx, double m = 0) {
    return saucer(obj_popufo2, dx, m);
}
Action u3(double dx, double m = 0) {
    return saucer(obj_popufo3, dx, m);
}
// The 0 is still written to the saucer after its Create event has run, so it replaces whatever
// movement that event set.
Action u4(double dx) {
    return saucer(obj_popufo4, dx, 0);
}
Action u5(double dx) {
    return saucer(obj_popufo5, dx, 0);
}
// Movement codes do not carry over between kinds. In this table obj_midufo takes 3 or 4 on the
// left and 1 or 2 on the right, while obj_popufo2 and obj_popufo3 take 2 or 4 on the left and 1 or
// 3 on the right.
Action mid(double dx, double m = 0) {
    return saucer(obj_midufo, dx, m);
}
Action big(double dx) {
    return saucer(obj_bigufo, dx, 0);
}

// Rows need not be in clock order, since Schedule sorts its index by value. The rows starting at
// 1370, 1415, 1460 and 1505 interleave this way: the pair comes down at 40 and 80, then 80 and
// 120, 120 and 160, 160 and 200, moving 40 pixels right every 45 steps. A camera row sets the
// speed rather than adding to it, so -2 from clock 7500 still holds when obj_musashi1 is placed at
// 7530, relative to wherever the view is by then.
const Schedule kSchedule = {
    at({240, 320, 650}, {u4(120)}),
    at({380}, {u4(80)}),
    at({440}, {u4(160)}),
    at({500}, {u4(40)}),
    at({560}, {u4(200)}),
    at({710, 880, 1020, 1050, 1120}, {u4(80), u4(160)}),
    at({770, 930, 1060, 1080, 1140}, {u4(60), u4(180)}),
    at({830, 980, 1090, 1100, 1160}, {u4(40), u4(200)}),
    at({1250}, {mid(120)}),
    at({1370, 1630, 1845, 1990}, {u4(40), u4(80)}),
    at({1415, 1595, 1675, 1815, 1875, 1975, 2005}, {u4(80), u4(120)}),
    at({1460, 1550, 1710, 1785, 1905, 1950, 2020}, {u4(120), u4(160)}),
    at({1505, 1755, 1935, 2035}, {u4(160), u4(200)}),
    at({2100}, {spawn(obj_enpowerup, 120, -40)}),
    at({2200, 2320}, {u2(60)}),
    at({2260, 2380}, {u2(180)}),
    at({2440, 2610}, {u2(40)}),
    at({2470, 2630}, {u2(40, 2)}),
    at({2500, 2650}, {u2(40, 4)}),
    at({2530, 2670}, {u2(200)}),
    at({2560, 2690}, {u2(200, 1)}),
    at({2590, 2710}, {u2(200, 3)}),
    at({2800}, {mid(60, 4)}),
    at({2890}, {mid(180, 2)}),
    at({2980}, {mid(60, 4), mid(180, 2)}),
    at({3070}, {mid(60, 3), mid(180, 1)}),
    at({3190}, {mid(60)}),
    at({3200, 3215, 3230}, {u4(200), u4(160), u4(120)}),
    at({3300}, {mid(180)}),
    at({3310, 3325, 3340}, {u4(40), u4(80), u4(120)}),
    at({3500}, {spawn(obj_enpowerup, 60, -40), spawn(obj_enpowerup, 180, -40), big(120)}),
    // The wall: rows of one to five saucers 48 pixels apart, centred, every 15 steps.
    at({3700, 4000}, {u5(120)}),
    at({3715, 3805, 3985}, {u5(96), u5(144)}),
    at({3730, 3790, 3820, 3880, 3970}, {u5(72), u5(120), u5(168)}),
    at({3745, 3775, 3835, 3865, 3895, 3925, 3955}, {u5(48), u5(96), u5(144), u5(192)}),
    at({3760, 3850, 3910, 3940}, {u5(24), u5(72), u5(120), u5(168), u5(216)}),
    at({4100, 4280}, {mid(60, 4), mid(180, 2)}),
    at({4190}, {mid(60, 3), mid(180, 1)}),
    at({4370}, {mid(60), mid(180)}),
    at({4450}, {big(120)}),
    at({4480, 4495, 4510}, {u4(48), u4(192)}),
    at({4540}, {big(80)}),
    at({4570, 4585, 4600}, {u4(208), u4(176)}),
    at({4630}, {big(160)}),
    at({4645, 4660, 4675}, {u4(32), u4(64)}),
    at({4705}, {big(176), big(64)}),
    at({4750}, {spawn(obj_enbomb, 80, -40), spawn(obj_enpowerup, 160, -40)}),
    at({4870}, {u3(120)}),
    at({4930}, {u3(80)}),
    at({4990}, {u3(160)}),
    at({5050}, {u3(40)}),
    at({5110}, {u3(200)}),
    at({5140}, {u3(200, 1)}),
    at({5170}, {u3(200, 3)}),
    at({5200}, {u3(40)}),
    at({5230}, {u3(40, 2)}),
    at({5260}, {u3(40, 4)}),
    at({5290, 5530, 5650, 5710}, {u3(40), u3(200)}),
    at({5350, 5470, 5560, 5620, 5665, 5695}, {u3(40, 2), u3(200, 1)}),
    at({5410, 5590, 5680}, {u3(40, 4), u3(200, 3)}),
    at({5800}, {big(80)}),
    at({5860}, {mid(160)}),
    at({5950}, {big(160)}),
    at({6010, 6175}, {mid(80)}),
    at({6130}, {mid(120)}),
    at({6210}, {mid(80, 3)}),
    at({6255}, {mid(80, 4)}),
    at({6300}, {mid(160)}),
    at({6345}, {mid(160, 1)}),
    at({6390}, {mid(160, 2)}),
    at({6435, 6575, 6715, 6835}, {u2(80), u2(160)}),
    at({6470, 6540, 6610, 6680, 6745, 6805}, {u2(80, 2), u2(160, 1)}),
    at({6505, 6645, 6775}, {u2(80, 4), u2(160, 3)}),
    at({6900}, {music_fade(), spawn(obj_enbomb, 160, -40), spawn(obj_enpowerup, 80, -40)}),
    at({7050}, {boss_text(-80)}),
    at({7350}, {boss_music(), camera(-0.5)}),
    at({7365}, {camera(-0.6)}),
    at({7380}, {camera(-0.7)}),
    at({7395}, {camera(-0.8)}),
    at({7410}, {camera(-0.9)}),
    at({7425}, {camera(-1)}),
    at({7440}, {camera(-1.2)}),
    at({7455}, {camera(-1.4)}),
    at({7470}, {camera(-1.6)}),
    at({7485}, {camera(-1.8)}),
    at({7500}, {camera(-2)}),
    at({7530}, {spawn(obj_musashi1, 120, -334)}),
};

}  // namespace obj_ctrl_st4_parts
}  // namespace

GAME_EVENT(obj_ctrl_st4, Create, 0) {
    using namespace obj_ctrl_st4_parts;
    stage::begin(self, 4, -0.3, true);
    // stage::begin does not touch iteration, and the first saucer action reads it to choose its
    // slot.
    self[var::iteration] = 0;
    background_alpha(self)[1] = 0.5;
    background_alpha(self)[2] = 0.5;
    background_alpha(self)[3] = 0.25;
    // Only layer 1 is switched on here; the other layers keep the visibility the room gives them.
    background_visible(self)[1] = 1;
    background_vspeed(self)[0] = 0.2;
    // Layers 1 to 3 differ by 0.01 pixels per step, so neighbours slide one pixel apart every 100
    // steps.
    background_vspeed(self)[1] = 0.3;
    background_vspeed(self)[2] = 0.31;
    background_vspeed(self)[3] = 0.32;
    background_hspeed(self)[1] = -0.1;
    background_hspeed(self)[2] = -0.1;
    // This pass reaches only ground objects that exist now, so it also clears the flag that makes
    // the first Step repeat it.
    stage::sleepers_down(self);
}

GAME_EVENT(obj_ctrl_st4, Step, 0) {
    using namespace obj_ctrl_st4_parts;
    // The wrap is tested once per step, before the rows run, not per saucer. A row of five that
    // starts at iteration 62 fills slots 62 to 66, and the next step that is not held goes back to
    // 0.
    stage::step_with_sleepers(self, kSchedule, stage::Saucers::kWrap);
}
