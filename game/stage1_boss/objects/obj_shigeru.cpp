// The stage-1 boss, third form: flies between four points near the top of the view on a timeline
// from 180 to 3000 and fires one of four patterns; shot down it leaves its wreck and the closing
// dialogue.

#include <initializer_list>

#include "game/combat/boss_kit.h"

namespace {
namespace obj_shigeru_parts {
using namespace boss_kit;
using namespace volley;

// Each entry ties a value of movement to a spot. Points 2 and 3 lie 70 to either side of point 1
// (120 - 70 = 50 and 120 + 70 = 190), and point 4 is 80 lower. A movement value added to kTimeline
// needs an entry here too.
constexpr Station kPoints[] = {{.movement = 1, .dx = 120, .dy = 80},
                               {.movement = 2, .dx = 50, .dy = 80},
                               {.movement = 3, .dx = 190, .dy = 80},
                               {.movement = 4, .dx = 120, .dy = 160}};

// Row 1 moves the timer to 179 so that the 180 row comes next, and the 3000 row does the same to
// close a loop of 3000 - 179 = 2821 counts. Each row that sets atk_phase also zeroes atk_timer:
// attack_routine tests for exact counts, so a timer carried over beyond the new pattern's firing
// count would miss it. Phase 0 matches no pattern and makes the pauses.
constexpr Row kTimeline[] = {
    {.at = 1, .set = {{var::timer, 179}}},
    {.at = 180, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}, {var::movement, 2}}},
    {.at = 280, .set = {{var::movement, 3}, {var::atk_phase, 1}, {var::atk_timer, 0}}},
    {.at = 380, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}, {var::movement, 2}}},
    {.at = 480, .set = {{var::movement, 3}, {var::atk_phase, 1}, {var::atk_timer, 0}}},
    {.at = 580, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}, {var::movement, 2}}},
    {.at = 640, .set = {{var::movement, 1}}},
    {.at = 740, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}}},
    {.at = 770, .set = {{var::atk_phase, 2}, {var::atk_timer, 0}}},
    {.at = 870, .set = {{var::movement, 3}}},
    {.at = 930, .set = {{var::movement, 2}}},
    {.at = 990, .set = {{var::movement, 3}}},
    {.at = 1050, .set = {{var::movement, 2}}},
    {.at = 1110, .set = {{var::movement, 3}}},
    {.at = 1170, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::movement, 1}}},
    {.at = 1230, .set = {{var::atk_phase, 3}, {var::atk_timer, 0}}},
    {.at = 1290, .set = {{var::movement, 4}}},
    {.at = 1410, .set = {{var::movement, 1}}},
    {.at = 1530, .set = {{var::movement, 4}}},
    {.at = 1650, .set = {{var::movement, 1}}},
    {.at = 1800,
     .set = {{builtin_var::vspeed, 0},
             {builtin_var::hspeed, 0},
             {var::atk_phase, 0},
             {var::atk_timer, 0},
             {var::movement, 1}}},
    {.at = 1860, .set = {{var::atk_phase, 4}, {var::atk_timer, 0}, {var::movement, 2}}},
    {.at = 1980, .set = {{var::movement, 2}}},
    {.at = 2100, .set = {{var::movement, 3}}},
    {.at = 2220, .set = {{var::movement, 2}}},
    {.at = 2340, .set = {{var::atk_phase, 2}, {var::atk_timer, 0}, {var::movement, 4}}},
    {.at = 2440, .set = {{var::movement, 1}}},
    {.at = 2540, .set = {{var::movement, 2}}},
    {.at = 2640, .set = {{var::movement, 1}}},
    {.at = 2740, .set = {{var::movement, 3}}},
    {.at = 2840, .set = {{var::movement, 2}}},
    {.at = 2940, .set = {{var::movement, 1}}},
    {.at = 3000,
     .set = {{builtin_var::speed, 0},
             {builtin_var::direction, 270},
             {var::atk_phase, 0},
             {var::atk_timer, 0},
             {var::movement, 1},
             {var::timer, 179}}},
};

// The firing and rewinding values of the four patterns, and how the volleys look.
struct Column {
    // A pattern fires at its _at count and starts over at its _reset count, so _reset is the
    // period and must not be lower than _at. With 30 and 60, one volley comes halfway through each
    // 60 counts; with 18 and 18, firing and rewinding happen in the same call.
    double stacks_at, stacks_reset;          // pattern 1, aimed stacks
    double ring_every;                       // pattern 2, the ring about the heading
    double fan_at, fan_reset;                // pattern 3, the three-speed fan
    double three_fans_at, three_fans_reset;  // pattern 4, three stacked fans
    bool two_coloured;                       // patterns 1 and 4 alternate obj_bullet4 and obj_bullet2
    std::span<const double> fan_turns;
};
// The fan_turns spans refer to these arrays without copying them, so the arrays must live as long
// as kColumns. The hard list adds two shots one degree to either side of the aim.
constexpr double kFanTurns[] = {0, -30, 30}, kFanTurnsHard[] = {0, 1, -1, -30, 30};
const PerDif<Column> kColumns = {{
    {.stacks_at = 30,
     .stacks_reset = 60,
     .ring_every = 30,
     .fan_at = 30,
     .fan_reset = 45,
     .three_fans_at = 60,
     .three_fans_reset = 70,
     .two_coloured = true,
     .fan_turns = kFanTurns},
    {.stacks_at = 20,
     .stacks_reset = 60,
     .ring_every = 20,
     .fan_at = 20,
     .fan_reset = 45,
     .three_fans_at = 40,
     .three_fans_reset = 70,
     .two_coloured = false,
     .fan_turns = kFanTurns},
    {.stacks_at = 18,
     .stacks_reset = 18,
     .ring_every = 18,
     .fan_at = 25,
     .fan_reset = 25,
     .three_fans_at = 12,
     .three_fans_reset = 12,
     .two_coloured = false,
     .fan_turns = kFanTurnsHard},
}};

// Stacks of five bullets at one speed toward aim + each turn. Two-coloured stacks take turns
// bullet by bullet between obj_bullet4 and obj_bullet2 from the object `next` holds, carried from
// one call to the next; otherwise every bullet is obj_bullet4.
void stacks(Inst self, double speed, std::initializer_list<double> turns, bool two_coloured, int32_t& next) {
    // Five is odd, so a two-coloured stack that starts with obj_bullet4 also ends with it, and the
    // next stack starts with obj_bullet2. Three stacks make 15 bullets and leave `next` on the
    // object it did not start with.
    for (const double turn : turns)
        for (int k = 0; k < 5; ++k) {
            fire_one(
                self,
                {.object = two_coloured ? next : obj_bullet4, .speed = speed, .turn = turn, .from = aim});
            // The switch happens even for one-coloured stacks, where the choice above ignores
            // `next`.
            next = next == obj_bullet4 ? obj_bullet2 : obj_bullet4;
        }
}

void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    if (self[var::atk_phase] == 1) {
        if (self[var::atk_timer] == c.stacks_at) {
            int32_t next = obj_bullet4;
            // Column 2 fires 5 turns of 5 bullets, 25 in all, at a single speed. The other columns
            // fire 15 bullets at speed 4 and 15 at speed 3 along the same turns, so the two groups
            // separate in flight.
            if (column(self) == 2) {
                stacks(self, 5, {0, -2, 2, -3, 3}, false, next);
            } else {
                stacks(self, 4, {0, -2, 2}, c.two_coloured, next);
                // The first 15 bullets leave `next` on obj_bullet2; setting it back gives the
                // slower group the same colour order as the faster one.
                next = obj_bullet4;
                stacks(self, 3, {0, -2, 2}, c.two_coloured, next);
            }
            shot_sound(snd_en_shot2);
        }
        // Tested apart from the firing, because the two counts may differ.
        if (self[var::atk_timer] == c.stacks_reset) self[var::atk_timer] = 0;
    } else if (self[var::atk_phase] == 2) {
        if (self[var::atk_timer] == c.ring_every) {
            // 18 bullets 20 degrees apart close the circle. With a heading of 270 they run from
            // 270 to 610, which is 250, so the heading only shifts the ring within one 20-degree
            // gap.
            for (int k = 0; k < 18; ++k)
                fire_one(self, {.object = obj_bullet4, .speed = 3, .turn = 20.0 * k, .plus = heading});
            shot_sound(snd_en_shot1);
            self[var::atk_timer] = 0;
        }
    } else if (self[var::atk_phase] == 3) {
        if (self[var::atk_timer] == c.fan_at) {
            // Three speeds along each turn give 9 bullets with kFanTurns and 15 with
            // kFanTurnsHard.
            for (const double speed : {3.0, 4.0, 5.0})
                for (const double turn : c.fan_turns)
                    fire_one(self, {.object = obj_bullet3, .speed = speed, .turn = turn, .from = aim});
            shot_sound(snd_en_shot2);
        }
        if (self[var::atk_timer] == c.fan_reset) self[var::atk_timer] = 0;
    } else if (self[var::atk_phase] == 4) {
        if (self[var::atk_timer] == c.three_fans_at) {
            // Not reset between the three calls below, unlike in pattern 1: the fans start with
            // obj_bullet2, obj_bullet4 and obj_bullet2 in turn, since each one uses 15 bullets.
            // The side fans centre on aim + 40 and aim - 40 and are slower than the middle one.
            int32_t next = obj_bullet2;  // across the whole volley
            stacks(self, 4, {0, -3, 3}, c.two_coloured, next);
            stacks(self, 3, {40, 37, 43}, c.two_coloured, next);
            stacks(self, 2, {-40, -43, -37}, c.two_coloured, next);
            shot_sound(snd_en_shot2);
        }
        if (self[var::atk_timer] == c.three_fans_reset) self[var::atk_timer] = 0;
    }
}

// Shot down; at the time-out (user event 14, which nothing raises in this form) the bullets stay.
void end_form(Inst self, bool shot_down) {
    // The wreck and the dialogue are both started from self, so instance_destroy stays last.
    death_sound();
    launch_wreck(self, obj_shigerufried);
    if (shot_down) bullets_to_coins();
    open_dialogue(self, 4);
    instance_destroy();
}

}  // namespace obj_shigeru_parts
}  // namespace

GAME_EVENT(obj_shigeru, Create, 0) {
    using namespace obj_shigeru_parts;
    self[var::enemyHP] = 2500;
    self[var::ready] = 0;
    self[var::dif] = difficulty();
    image_speed(self) = 0.25;
    self[var::movement] = 1;
    direction(self) = 270;
    image_angle(self) = direction(self);
    self[var::timer] = 0;
    self[var::atk_phase] = 0;
    self[var::atk_timer] = 0;
    self[var::aim] = 0;
    // The fields above are set before the inherited Create runs, and shadow_ok after it, so the
    // inherited event cannot overwrite shadow_ok.
    event_inherited();
    self[var::shadow_ok] = bool(global[var::drawshadow]) ? 1 : 0;
}

GAME_EVENT(obj_shigeru, Step, 0) {
    using namespace obj_shigeru_parts;
    // Aim comes first so that this step's shots use it, and the timers are counted before attack
    // tests them. The timeline runs after both, so a phase it sets fires from the next step on.
    take_aim(self);
    // The routine reads only atk_phase and atk_timer, so one slot is enough.
    count_attacks(self, {slot1});
    go_to_station(self, kPoints, 2);
    attack(self);
    run_timeline(self, kTimeline, Clock::kFromRelease);
    leave_view(self);
}

BOSS_ATTACK_ROUTINE(obj_shigeru, obj_shigeru_parts::attack_routine)

GAME_EVENT(obj_shigeru, Other, 24) {
    using namespace obj_shigeru_parts;
    end_form(self, false);
}

GAME_EVENT(obj_shigeru, Other, 25) {
    using namespace obj_shigeru_parts;
    end_form(self, true);
}
