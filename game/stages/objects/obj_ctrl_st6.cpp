// Stage 6: the tube. Little mechas and lines of small saucers, a mid-boss that holds back the
// saucer lines after it, medium and large saucers drifting toward the middle, then the boss.

#include "game/common/game_code.h"
#include "game/stages/stage_schedule.h"

namespace {
namespace obj_ctrl_st6_parts {
using namespace stage;

// Runs a level that mixes two kinds of spawn: plain ones, which are forgotten once created, and
// tracked saucers, whose ids go into ufo[] and which receive a movement code. The helpers build
// both kinds for the table, and Step feeds the table one clock value at a time. Create must zero
// iteration before the first tracked saucer, since that counter picks the slot.
Action mecha(double dx) {
    return spawn(obj_littlemecha, dx, -40);
}
// Unlike the stage 4 helper of the same name, this is a plain spawn at -40: no slot is used and
// movement is left as the object sets it.
Action u3(double dx) {
    return spawn(obj_popufo3, dx, -40);
}
Action u5(double dx) {
    return spawn(obj_popufo5, dx, -40);
}
Action mid(double dx, double m) {
    return saucer(obj_midufo, dx, m);
}
Action big(double dx) {
    return saucer(obj_bigufo, dx, 0);
}
// The at_unless row tests for obj_brannic at each of its values, and skipped values are not made
// up later: if it goes at clock 3100, the first line comes at 3120. Where two saucer_stay actions
// share a slot, each saucer gets its movement before the next id is stored, so both keep their own
// code; with iteration at 10, both pass through ufo[10] and next_saucer moves on to 11. The lines
// from 7250 to 8320 tighten from 60 steps apart to 15 and use no slots.
const Schedule kSchedule = {
    at({240}, {spawn(obj_enpowerup, 60, -40), spawn(obj_enbomb, 120, -40), spawn(obj_enpowerup, 180, -40)}),
    at({360, 540, 690}, {mecha(120)}),
    at({420, 600, 720}, {mecha(80), mecha(160)}),
    at({480, 660, 750}, {mecha(40), mecha(200)}),
    at({780}, {clear_bullets()}),
    at({1600, 1760, 1880, 2000, 2080, 2160, 2230, 2290}, {u3(60), u3(120), u3(180)}),
    at({1680, 1820, 1940, 2040, 2120, 2200, 2260, 2320}, {u3(90), u3(150)}),
    at({2340}, {user_event(obj_popufo3, 15), spawn(obj_brannic, 120, -58), clear_bullets(), camera(-1)}),
    at({2355}, {camera(-1.5)}),
    at({2370}, {camera(-2)}),
    at_unless(obj_brannic, {3000, 3030, 3060, 3090, 3120, 3150, 3180, 3210, 3240, 3270, 3300,
                            3330, 3360, 3390, 3420, 3450, 3480, 3510, 3540, 3570, 3600, 3615,
                            3630, 3645, 3660, 3675, 3700, 3715, 3730, 3745, 3760, 3775},
              {u5(40), u5(80), u5(120), u5(160), u5(200)}),
    at({3780}, {clear_bullets(), camera(-1.5)}),
    at({3810}, {camera(-1)}),
    // Two saucers that share one ufo[] element: the second id overwrites the first.
    at({3840, 4020}, {saucer_stay(obj_midufo, 60, 4), saucer_stay(obj_midufo, 180, 2), next_saucer()}),
    at({3870, 3900, 3960, 3990, 4050, 4080, 4140, 4170}, {u5(80), u5(120), u5(160)}),
    at({3930, 4110}, {saucer_stay(obj_midufo, 60, 3), saucer_stay(obj_midufo, 180, 1), next_saucer()}),
    at({4900}, {spawn(obj_enpowerup, 60, -40), spawn(obj_enpowerup, 180, -40)}),
    at({4960, 5080, 5170, 5240}, {mecha(120)}),
    at({5020, 5050, 5110, 5140, 5200, 5220, 5260, 5280}, {mecha(80), mecha(160)}),
    at({5281}, {camera(-1.5)}),
    at({5340}, {saucer_stay(obj_midufo, 60, 3), saucer_stay(obj_midufo, 180, 1), next_saucer(), camera(-2)}),
    at({5430, 5550}, {big(176)}),
    at({5490, 5610}, {big(64)}),
    at({5700}, {saucer_stay(obj_bigufo, 176, 0), saucer_stay(obj_bigufo, 64, 0), next_saucer()}),
    at({5800, 6080, 6260, 6350}, {mid(60, 3)}),
    at({5880, 6020, 6140, 6230, 6320, 6380, 6440}, {mid(120, 0)}),
    at({5960, 6200, 6290, 6410}, {mid(180, 1)}),
    at({6500, 6620, 6740}, {mid(60, 3), mid(180, 1)}),
    at({6560, 6680}, {mid(60, 4), mid(180, 2)}),
    at({6800, 6920}, {mid(60, 0), mid(180, 0)}),
    at({6860, 6980}, {big(120)}),
    at({6900}, {camera(-1.5)}),
    at({6960}, {camera(-1)}),
    at({7040}, {big(60), big(180)}),
    at({7100}, {spawn(obj_enbomb, 120, -40)}),
    at({7250, 7310, 7370, 7420, 7470, 7520, 7560, 7600, 7640, 7680, 7710, 7740, 7770, 7800,
        7830, 7860, 7890, 7920, 7950, 7970, 7990, 8010, 8030, 8050, 8070, 8090, 8110, 8125,
        8140, 8155, 8170, 8185, 8200, 8230, 8245, 8260, 8275, 8290, 8305, 8320},
       {u3(40), u3(80), u3(120), u3(160), u3(200)}),
    at({8400}, {music_fade(), spawn(obj_enpowerup, 80, -40), spawn(obj_enbomb, 120, -40),
                spawn(obj_enpowerup, 160, -40)}),
    at({8520}, {boss_text(-80)}),
    at({8820}, {boss_music(), camera(-1.5)}),
    at({8850}, {camera(-2)}),
    at({8880}, {camera(-2.5)}),
    at({8910}, {camera(-3)}),
    at({8925}, {spawn(obj_onishin, 120, -150), camera(-4)}),
};

}  // namespace obj_ctrl_st6_parts
}  // namespace

GAME_EVENT(obj_ctrl_st6, Create, 0) {
    using namespace obj_ctrl_st6_parts;
    stage::begin(self, 6, -0.5, true);
    self[var::iteration] = 0;
    background_alpha(self)[1] = 0.5;
    background_alpha(self)[2] = 0.5;
    background_hspeed(self)[0] = 0.1;
    // Layer 1 drifts at 0.2 and layer 2 at -0.1, so they part sideways by 3 pixels every 10 steps.
    background_hspeed(self)[1] = 0.2;
    background_hspeed(self)[2] = -0.1;
    background_vspeed(self)[0] = 0.1;
    background_vspeed(self)[1] = 0.15;
    background_vspeed(self)[2] = 0.2;
    background_vspeed(self)[3] = 0.3;
    // Must stay in Create: Step reads the deactivated flag that this call sets to 0.
    stage::sleepers_down(self);
}

GAME_EVENT(obj_ctrl_st6, Step, 0) {
    using namespace obj_ctrl_st6_parts;
    // The table advances iteration 43 times in all, so the wrap past 63 comes into play only once
    // at least 21 more slots are used.
    stage::step_with_sleepers(self, kSchedule, stage::Saucers::kWrap);
}
