// The stage-1 boss, first form: comes down into the view carrying its hull, moves between two
// stations on a timeline that repeats from 300 to 2300, and hands over to the jet form.

#include "game/combat/boss_kit.h"
#include "game/stage1_boss/tank_forms.h"

namespace {
namespace obj_tankboss_parts {
using namespace boss_kit;
using namespace volley;

// Both stations share dx 120, so a move between them is vertical, 60 pixels from 80 to 140.
constexpr Station kStations[] = {{.movement = 1, .dx = 120, .dy = 80}, {.movement = 4, .dx = 120, .dy = 140}};
// The line matches the dy of station 1. brake and bob take the same values, so a change here
// affects both.
constexpr Rest kRest{.line = 80, .reach = 3};
constexpr tank_forms::Next kNext{.form = obj_tankjet, .page = 2};

// Three channels run side by side, each with its own phase and timer, so a row changes only the
// channels it names: the rotating fans set at 1500 go on while the cluster joins them at 2000. The
// last row clears all three and sets the timer to 299, so that 300 comes next and the loop lasts
// 2300 - 299 = 2001 counts. It leaves atk_angle alone, so from the second pass on the sweep
// started at 960 continues from the angle the rotating fans reached.
constexpr Row kTimeline[] = {
    {.at = 300, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}}},
    {.at = 540, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}}},
    {.at = 600, .set = {{var::atk_phase2, 1}, {var::atk_timer2, 0}}},
    {.at = 720, .set = {{var::movement, 4}}},
    {.at = 840, .set = {{var::movement, 1}}},
    {.at = 900,
     .set = {{var::atk_phase, 0},
             {var::atk_timer, 0},
             {var::atk_phase2, 0},
             {var::atk_timer2, 0},
             {var::movement, 2}}},
    {.at = 960, .set = {{var::atk_phase3, 1}, {var::atk_timer3, 0}}},
    {.at = 1020, .set = {{var::movement, 3}}},
    {.at = 1100, .set = {{var::movement, 2}}},
    {.at = 1180, .set = {{var::movement, 3}}},
    {.at = 1240, .set = {{var::movement, 2}}},
    {.at = 1300, .set = {{var::movement, 4}}},
    {.at = 1400, .set = {{var::atk_phase3, 0}, {var::atk_timer3, 0}, {var::movement, 3}}},
    {.at = 1500,
     .set = {{var::atk_phase3, 2},
             {var::atk_timer3, 0},
             {var::atk_angle, 240},
             {var::atk_angle2, 300},
             {var::movement, 1}}},
    {.at = 1600, .set = {{var::movement, 2}}},
    {.at = 1700, .set = {{var::movement, 3}}},
    {.at = 1800, .set = {{var::movement, 2}}},
    {.at = 1900, .set = {{var::movement, 3}}},
    {.at = 2000, .set = {{var::atk_phase, 3}, {var::atk_timer, 0}, {var::movement, 1}}},
    {.at = 2300,
     .set = {{var::atk_phase, 0},
             {var::atk_timer, 0},
             {var::atk_phase2, 0},
             {var::atk_timer2, 0},
             {var::atk_phase3, 0},
             {var::atk_timer3, 0},
             {var::timer, 299},
             {var::movement, 1}}},
};

// The guns. All of them aim along aim, which is measured from the boss's own position; the
// rotating fans of the outer guns turn from no aim at all.
constexpr Point kInnerLeft{.aim = var::aim, .dx = -32, .dy = 28},
    kInnerRight{.aim = var::aim, .dx = 32, .dy = 28};
// The outer guns sit at the same places with and without aim, so a change to these offsets has to
// be made in the pair below as well.
constexpr Point kOuterLeft{.aim = var::aim, .dx = -88, .dy = -64},
    kOuterRight{.aim = var::aim, .dx = 88, .dy = -64};
// Without an aim variable the turn of a shot is an absolute direction, to which kRotatingFans adds
// its angle.
constexpr Point kOuterLeftStill{.dx = -88, .dy = -64}, kOuterRightStill{.dx = 88, .dy = -64};

// Same 90-degree spread as kCentreFan, but one bullet faster, in a single object, and with the
// inner pair at 20 instead of 25 degrees.
constexpr Shot kCentreFanHard[] = {
    {.object = obj_bullet2, .speed = 4, .turn = 0, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = 20, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = -20, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = -45, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = 45, .from = aim},
};
// Going across from -45 to 45 the objects alternate, starting and ending with obj_bullet2.
constexpr Shot kCentreFan[] = {
    {.object = obj_bullet2, .speed = 3, .turn = 0, .from = aim},
    {.object = obj_bullet4, .speed = 3, .turn = 25, .from = aim},
    {.object = obj_bullet2, .speed = 3, .turn = 45, .from = aim},
    {.object = obj_bullet4, .speed = 3, .turn = -25, .from = aim},
    {.object = obj_bullet2, .speed = 3, .turn = -45, .from = aim},
};
// The three clusters grow from 3 to 5 to 7 shots, one for each column.
constexpr Shot kCentreCluster1[] = {
    {.object = obj_bullet2, .speed = 3, .turn = 0, .from = aim},
    {.object = obj_bullet2, .speed = 3, .turn = 15, .from = aim},
    {.object = obj_bullet2, .speed = 3, .turn = -15, .from = aim},
};
// The side shots stay at 15 degrees; the two added shots thicken the middle, 3 degrees either side
// of the aim.
constexpr Shot kCentreCluster2[] = {
    {.object = obj_bullet4, .speed = 3, .turn = 0, .from = aim},
    {.object = obj_bullet4, .speed = 3, .turn = 15, .from = aim},
    {.object = obj_bullet4, .speed = 3, .turn = -15, .from = aim},
    {.object = obj_bullet4, .speed = 3, .turn = 3, .from = aim},
    {.object = obj_bullet4, .speed = 3, .turn = -3, .from = aim},
};
// The middle now covers -6 to 6 in steps of 3, and the side shots move out to 18.
constexpr Shot kCentreCluster3[] = {
    {.object = obj_bullet4, .speed = 3, .turn = 0, .from = aim},
    {.object = obj_bullet4, .speed = 3, .turn = 18, .from = aim},
    {.object = obj_bullet4, .speed = 3, .turn = -18, .from = aim},
    {.object = obj_bullet4, .speed = 3, .turn = 3, .from = aim},
    {.object = obj_bullet4, .speed = 3, .turn = -3, .from = aim},
    {.object = obj_bullet4, .speed = 3, .turn = 6, .from = aim},
    {.object = obj_bullet4, .speed = 3, .turn = -6, .from = aim},
};
// The first two alone at difficulty 1.
constexpr Shot kInnerStream[] = {
    {.object = obj_bullet3, .speed = 4, .turn = 0, .from = kInnerLeft},
    {.object = obj_bullet3, .speed = 4, .turn = 0, .from = kInnerRight},
    {.object = obj_bullet3, .speed = 4, .turn = -2, .from = kInnerLeft},
    {.object = obj_bullet3, .speed = 4, .turn = -2, .from = kInnerRight},
    {.object = obj_bullet3, .speed = 4, .turn = 2, .from = kInnerLeft},
    {.object = obj_bullet3, .speed = 4, .turn = 2, .from = kInnerRight},
};
// The two fans turn about aim in opposite senses as atk_angle grows.
constexpr Shot kOuterSweep[] = {
    {.object = obj_bullet2, .speed = 3, .turn = 0, .from = kOuterLeft, .plus = atk_angle},
    {.object = obj_bullet2, .speed = 3, .turn = -10, .from = kOuterLeft, .plus = atk_angle},
    {.object = obj_bullet2, .speed = 3, .turn = -40, .from = kOuterLeft, .plus = atk_angle},
    {.object = obj_bullet2, .speed = 3, .turn = 10, .from = kOuterLeft, .plus = atk_angle},
    {.object = obj_bullet2, .speed = 3, .turn = 40, .from = kOuterLeft, .plus = atk_angle},
    {.object = obj_bullet2, .speed = 3, .turn = 0, .from = kOuterRight, .plus = -atk_angle},
    {.object = obj_bullet2, .speed = 3, .turn = -10, .from = kOuterRight, .plus = -atk_angle},
    {.object = obj_bullet2, .speed = 3, .turn = -40, .from = kOuterRight, .plus = -atk_angle},
    {.object = obj_bullet2, .speed = 3, .turn = 10, .from = kOuterRight, .plus = -atk_angle},
    {.object = obj_bullet2, .speed = 3, .turn = 40, .from = kOuterRight, .plus = -atk_angle},
};
// Each gun fires its angle and 30 degrees to both sides. The 1500 row starts the left gun at 240
// and the right one at 300, so the first volley covers 210 to 270 and 270 to 330, and the two fans
// meet straight down.
constexpr Shot kRotatingFans[] = {
    {.object = obj_bullet3, .speed = 3, .turn = 0, .from = kOuterLeftStill, .plus = atk_angle},
    {.object = obj_bullet3, .speed = 3, .turn = -30, .from = kOuterLeftStill, .plus = atk_angle},
    {.object = obj_bullet3, .speed = 3, .turn = 30, .from = kOuterLeftStill, .plus = atk_angle},
    {.object = obj_bullet3, .speed = 3, .turn = 0, .from = kOuterRightStill, .plus = atk_angle2},
    {.object = obj_bullet3, .speed = 3, .turn = -30, .from = kOuterRightStill, .plus = atk_angle2},
    {.object = obj_bullet3, .speed = 3, .turn = 30, .from = kOuterRightStill, .plus = atk_angle2},
};

struct Column {
    // Spans, because the lists differ in length between columns; they refer to the static arrays
    // above and own nothing.
    std::span<const Shot> centre_fan, centre_cluster;
    // How many shots are taken from the front of kInnerStream. They are stored as left and right
    // pairs, so an even number keeps both guns equal, and it must not exceed the 6 entries there.
    size_t inner_stream_shots;
    // The sweep fires and rewinds at sweep_at, so that is also its period; sweep_step is the turn
    // in degrees added after each volley.
    double sweep_at, sweep_step;
    // The left step is added and the right step subtracted. Equal steps keep the fans mirrored
    // about 270: after two volleys at 20 they stand at 280 and 260. With 13 and 17 they stand at
    // 266 and 266, and the symmetry is gone.
    double fans_at, left_fan_step, right_fan_step;
};
const PerDif<Column> kColumns = {{
    {.centre_fan = kCentreFan,
     .centre_cluster = kCentreCluster1,
     .inner_stream_shots = 2,
     .sweep_at = 10,
     .sweep_step = 30,
     .fans_at = 9,
     .left_fan_step = 20,
     .right_fan_step = 20},
    {.centre_fan = kCentreFan,
     .centre_cluster = kCentreCluster2,
     .inner_stream_shots = 6,
     .sweep_at = 8,
     .sweep_step = 20,
     .fans_at = 6,
     .left_fan_step = 15,
     .right_fan_step = 15},
    {.centre_fan = kCentreFanHard,
     .centre_cluster = kCentreCluster3,
     .inner_stream_shots = 6,
     .sweep_at = 8,
     .sweep_step = 11,
     .fans_at = 6,
     .left_fan_step = 13,
     .right_fan_step = 17},
}};

// Separate tests rather than an else chain, so all three channels can fire in one call. Patterns 1
// and 3 share atk_phase and therefore exclude each other. The comparisons are exact, so each timer
// has to pass through every count.
void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    if (self[var::atk_phase] == 1 && self[var::atk_timer] == 20) {
        fire(self, c.centre_fan);
        shot_sound(snd_en_shot1);
        self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 3 && self[var::atk_timer] == 20) {
        fire(self, c.centre_cluster);
        shot_sound(snd_en_shot1);
        self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase2] == 1) {
        // The gaps shrink from 30 to 15 to 10 and then to 5, so the stream speeds up. Ten volleys
        // fall in each 90 counts.
        if (one_of(self[var::atk_timer2], {5, 35, 50, 60, 65, 70, 75, 80, 85, 90})) {
            fire(self, std::span(kInnerStream).first(c.inner_stream_shots));
            shot_sound(snd_en_shot1);
        }
        // The count of 90 both fires the last volley and rewinds; the next burst opens 5 counts
        // later, which keeps the final rhythm across the join.
        if (self[var::atk_timer2] == 90) self[var::atk_timer2] = 0;
    }
    if (self[var::atk_phase3] == 1 && self[var::atk_timer3] == c.sweep_at) {
        fire(self, kOuterSweep);
        shot_sound(snd_en_shot1);
        // Added after firing, so the first volley uses the angle as it stands. From 0 with a step
        // of 30, the second volley centres the left fan on aim + 30 and the right fan on aim - 30.
        self[var::atk_angle] += c.sweep_step;
        self[var::atk_timer3] = 0;
    }
    if (self[var::atk_phase3] == 2 && self[var::atk_timer3] == c.fans_at) {
        fire(self, kRotatingFans);
        shot_sound(snd_en_shot1);
        self[var::atk_angle] += c.left_fan_step;
        self[var::atk_angle2] -= c.right_fan_step;
        self[var::atk_timer3] = 0;
    }
}

}  // namespace obj_tankboss_parts
}  // namespace

GAME_EVENT(obj_tankboss, Create, 0) {
    using namespace obj_tankboss_parts;
    self[var::enemyHP] = 4800;
    // No station has the value 0, so the entry is left to the downward speed set below.
    self[var::movement] = 0;
    self[var::dif] = difficulty();
    direction(self) = 270;
    image_angle(self) = direction(self);
    speed(self) = 2.75;
    self[var::hover] = 0;
    self[var::timer] = 0;
    self[var::atk_timer] = 0;
    // Channel 1 starts with the centre fan already selected; the 300 row selects it again with a
    // fresh timer.
    self[var::atk_phase] = 1;
    // made has to start at 0, because Step places the hull only while it is 0.
    for (const int32_t v : {var::atk_phase2, var::atk_phase3, var::atk_timer2, var::atk_timer3,
                            var::atk_angle, var::atk_angle2, var::aim, var::made})
        self[v] = 0;
    // shadow_ok is set after the inherited Create so that its value here is the final one.
    event_inherited();
    self[var::shadow_ok] = global[var::drawshadow] > 0.5 ? 1 : 0;
}

GAME_EVENT(obj_tankboss, Step, 0) {
    using namespace obj_tankboss_parts;
    take_aim(self);
    // True once the body is within one sprite height of the view's top edge: with yview 1000 and a
    // height of 100, from y 900 on. The made flag limits this to one hull, and tur1 keeps the
    // instance for the later events.
    if (y(self) >= global[var::yview] - sprite_height(self) && self[var::made] == 0) {
        self[var::tur1] = place(self, obj_tankhull);
        self[var::made] = 1;
    }
    count_attacks(self);
    // Station moves begin at count 241, before the first timeline row, so they do not interfere
    // with the entry.
    if (self[var::timer] > 240) go_to_station(self, kStations, 2);
    attack(self);
    run_timeline(self, kTimeline, Clock::kFromCreation);
    brake(self, kRest);
    bob(self, kRest);
    leave_view(self);
}

// The hull rides 8 pixels above the body.
GAME_EVENT(obj_tankboss, Step, 2) {
    using namespace obj_tankboss_parts;
    // Step 2 is the End Step event, which runs after speed has moved the body. Copying the
    // position in the normal Step would leave the hull one frame behind.
    event_inherited();
    // made is tested first because tur1 gets its value together with it, and the existence test
    // covers a hull that has gone before the body.
    if (self[var::made] == 1 && instance_exists(self[var::tur1])) {
        const Target hull = on(ScriptValue(self[var::tur1]));
        x(hull) = x(self);
        y(hull) = y(self) - 8;
    }
}

// The hull goes with the body.
GAME_EVENT(obj_tankboss, Destroy, 0) {
    using namespace obj_tankboss_parts;
    // Done in the Destroy event, so the hull is removed without either ending having to do it.
    remove_part(self, var::tur1);
}

BOSS_ATTACK_ROUTINE(obj_tankboss, obj_tankboss_parts::attack_routine)

GAME_EVENT(obj_tankboss, Other, 24) {
    using namespace obj_tankboss_parts;
    // False marks the time-out ending and true, below, the shot-down one; both lead to the same
    // next form.
    tank_forms::end_form(self, false, kNext);
}

GAME_EVENT(obj_tankboss, Other, 25) {
    using namespace obj_tankboss_parts;
    tank_forms::end_form(self, true, kNext);
}
