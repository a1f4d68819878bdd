// The stage-2 mid-boss: drops in from above, bobs, shifts between four points of the view on a
// fixed schedule while three patterns run one after another and pairs of small fighters keep
// coming; shot down or timed out at 1800 it leaves its wreck (with coins only after a kill).

#include "game/combat/boss_kit.h"

namespace {
namespace obj_st2midboss_parts {
using namespace boss_kit;
using namespace volley;

// The timeline picks a station by writing its number to movement. Create leaves movement at 0,
// which matches none of these, so a new station needs its own unused number here and a row that
// selects it.
constexpr Station kStations[] = {{.movement = 1, .dx = 120, .dy = 100},
                                 {.movement = 2, .dx = 90, .dy = 80},
                                 {.movement = 3, .dx = 150, .dy = 80},
                                 {.movement = 4, .dx = 120, .dy = 60}};
constexpr Rest kRest{.line = 104, .reach = 6};

// Moves the boss without touching the attack fields, so a pattern carries on across the change of
// station.
constexpr Row go(int at, double movement) {
    return {.at = at, .set = {{var::movement, movement}}};
}
// Starts a pattern from a clean state. The timer must go back to 0 with the phase, because the
// attack routine compares it with exact step numbers and a leftover count could begin the new
// pattern halfway through.
constexpr Row pattern(int at, double phase, double movement) {
    return {
        .at = at,
        .set = {
            {var::atk_phase, phase}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, movement}}};
}

// Pattern 1 runs until 600, pattern 2 until 1070 and pattern 3 to the end. No row clears
// atk_phase2, so the fighters started at 120 keep coming throughout. The last row's raise of 14
// leads to the Other 24 event, as user event n is Other 10 + n.
constexpr Row kTimeline[] = {
    {.at = 120, .set = {{var::atk_phase2, 1}, {var::atk_timer2, 0}}},
    {.at = 180, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}, {var::movement, 4}}},
    go(270, 3),
    go(360, 1),
    go(450, 2),
    go(540, 4),
    pattern(600, 2, 1),
    go(660, 4),
    go(750, 2),
    go(860, 1),
    go(950, 3),
    go(1040, 4),
    pattern(1070, 3, 4),
    go(1130, 3),
    go(1190, 2),
    go(1250, 1),
    go(1310, 4),
    go(1370, 2),
    go(1430, 3),
    go(1490, 1),
    go(1550, 4),
    go(1610, 1),
    go(1670, 4),
    go(1730, 4),
    {.at = 1800, .raise = 14},
};

// The guns: an inner pair of obj_bullet2 level with the origin, an outer pair of obj_bullet4 8
// pixels above it.
constexpr Point kInnerLeft{.dx = -10}, kOuterLeft{.dx = -20, .dy = -8}, kInnerRight{.dx = 10},
    kOuterRight{.dx = 20, .dy = -8};

// Pattern 1: the two pairs at +-atk_angle and -+2 atk_angle.
constexpr std::array<Shot, 8> fan(double inner_speed, double outer_speed) {
    // The left guns fire at a and -2a, the right guns at -a and 2a, where a is atk_angle at the
    // time of firing. With a = 10 that gives 10 and -20 on the left, -10 and 20 on the right; with
    // a = 0 all eight share heading 0.
    return {{{obj_bullet2, inner_speed, 0, kInnerLeft, atk_angle},
             {obj_bullet4, outer_speed, 0, kOuterLeft, atk_angle},
             {obj_bullet2, inner_speed, 0, kInnerRight, -atk_angle},
             {obj_bullet4, outer_speed, 0, kOuterRight, -atk_angle},
             {obj_bullet2, inner_speed, 0, kInnerLeft, -2 * atk_angle},
             {obj_bullet4, outer_speed, 0, kOuterLeft, -2 * atk_angle},
             {obj_bullet2, inner_speed, 0, kInnerRight, 2 * atk_angle},
             {obj_bullet4, outer_speed, 0, kOuterRight, 2 * atk_angle}}};
}
// Pattern 2: the four guns along one heading.
constexpr std::array<Shot, 4> four(double heading, double speed) {
    // The shots stay parallel because they differ only in where they start. Callers pass 270 for
    // straight down, and 248 and 292 for 22 degrees to the left and right of it.
    return {{{obj_bullet2, speed, heading, kInnerLeft},
             {obj_bullet4, speed, heading, kOuterLeft},
             {obj_bullet2, speed, heading, kInnerRight},
             {obj_bullet4, speed, heading, kOuterRight}}};
}
// Pattern 3: twelve from the origin every 30 degrees, the first at the ship.
constexpr std::array<Shot, 12> ring() {
    std::array<Shot, 12> shots{};
    // The turn counts from the aim, so k = 0 goes at the ship, k = 3 at 90 degrees clockwise of it
    // and k = 11 at -330, which closes the circle.
    for (int k = 0; k < 12; ++k) shots[size_t(k)] = {obj_bullet2, 5, -30.0 * k, aim};
    return shots;
}
constexpr std::array<Shot, 12> kRing = ring();

struct Column {
    std::array<Shot, 8> fan;
    std::array<Shot, 4> down, left, right;
    double ring_every;
};
// The first column has slower bullets and a ring every 20 steps instead of 15; the other two
// columns are equal. The ring's own speed of 5 is in kRing and does not vary with dif.
constexpr PerDif<Column> kColumns = {{
    {.fan = fan(3, 4), .down = four(270, 3), .left = four(248, 3), .right = four(292, 3), .ring_every = 20},
    {.fan = fan(4, 5), .down = four(270, 4), .left = four(248, 4), .right = four(292, 4), .ring_every = 15},
    {.fan = fan(4, 5), .down = four(270, 4), .left = four(248, 4), .right = four(292, 4), .ring_every = 15},
}};

// The phase is only read here and changed by the timeline, so at most one pattern runs in a step,
// while atk_phase2 runs beside it on its own timer.
void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    if (self[var::atk_phase] == 1) {
        if (one_of(self[var::atk_timer], {12, 24, 36})) {
            fire(self, c.fan);
            shot_sound(snd_en_shot1);
        }
        // The angle grows after the volley, and once more at 48 where nothing is fired. Starting
        // from 0, the three volleys of a round use 0, 10 and 20, and the next round begins at 40.
        if (one_of(self[var::atk_timer], {12, 24, 36, 48})) self[var::atk_angle] += 10;
        if (self[var::atk_timer] >= 50) self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 2) {
        if (one_of(self[var::atk_timer], {5, 10, 15, 20})) {
            fire(self, c.down);
            shot_sound(snd_en_shot1);
        }
        if (one_of(self[var::atk_timer], {45, 50, 55, 60})) {
            fire(self, c.left);
            fire(self, c.right);
            shot_sound(snd_en_shot1);
        }
        if (one_of(self[var::atk_timer], {30, 70})) shot_sound(snd_en_shot2);
        // After the last side volley at 60 no bullets leave until the round restarts at 100 and
        // the first downward volley follows at 5.
        if (self[var::atk_timer] >= 100) self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 3 && self[var::atk_timer] == c.ring_every) {
        fire(self, kRing);
        shot_sound(snd_en_shot1);
        self[var::atk_timer] = 0;
    }
    // Three pairs in 30 steps, then a pause up to 60: six fighters a round, entering 24 pixels to
    // either side of the boss.
    if (self[var::atk_phase2] == 1) {
        if (one_of(self[var::atk_timer2], {10, 20, 30})) {
            instance_create(x(self) - 24, y(self), obj_en1c);
            instance_create(x(self) + 24, y(self), obj_en1c);
        }
        if (self[var::atk_timer2] == 60) self[var::atk_timer2] = 0;
    }
}

// Both endings: the sound, the bullets to coins, the wreck (raining coins after a kill).
void end_fight(Inst self, bool shot_down) {
    death_sound();
    bullets_to_coins();
    if (shot_down) {
        self[var::ded] = place(self, obj_st2midbossded);
        // The wreck's Create sets drop to 0, so the flag has to be written after the wreck is
        // placed. After a time-out it stays 0 and no coins fall.
        on(ScriptValue(self[var::ded]))[var::drop] = 1;
    } else {
        place(self, obj_st2midbossded);
    }
    instance_destroy();
}

}  // namespace obj_st2midboss_parts
}  // namespace

GAME_EVENT(obj_st2midboss, Create, 0) {
    using namespace obj_st2midboss_parts;
    self[var::enemyHP] = 1500;
    self[var::dif] = difficulty();
    // These fields are read by the first Step, so each needs a value before it runs.
    for (const int32_t v : {var::timer, var::movement, var::atk_timer, var::atk_angle, var::atk_phase2,
                            var::atk_timer2, var::hover})
        self[v] = 0;
    self[var::atk_phase] = 1;
    self[var::aim] = 270;
    image_angle(self) = 0;
    vspeed(self) = 2.75;
    event_inherited();
}

// Aim and attack timers are brought up to date before attack, which reads both. The timeline runs
// after the steering and the attack, so a row's new phase or station takes effect on the next
// step.
GAME_EVENT(obj_st2midboss, Step, 0) {
    using namespace obj_st2midboss_parts;
    take_aim(self);
    if (self[var::enemyHP] <= 0) event_user(15);
    count_attacks(self, {slot1, slot2});
    // Row 180 already selects station 4, but the boss holds its entry position until the clock
    // passes 240.
    if (self[var::timer] > 240) go_to_station(self, kStations, 2);
    attack(self);
    run_timeline(self, kTimeline, Clock::kFromCreation);
    brake(self, kRest);
    bob(self, kRest);
    leave_view(self);
}

// The attack call in Step names no routine; this line ties attack_routine to the object.
BOSS_ATTACK_ROUTINE(obj_st2midboss, obj_st2midboss_parts::attack_routine)

GAME_EVENT(obj_st2midboss, Other, 24) {
    using namespace obj_st2midboss_parts;
    end_fight(self, false);
}

GAME_EVENT(obj_st2midboss, Other, 25) {
    using namespace obj_st2midboss_parts;
    end_fight(self, true);
}
