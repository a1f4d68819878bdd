// The otaku: aims at the ship once, fires two volleys, then peels away and speeds up.

#include <span>

#include "game/combat/volley.h"
#include "game/stage1_enemies/fighter.h"

namespace {

using volley::heading;
using volley::Shot;

// The volleys along the otaku's heading by threat level (none at other levels).
constexpr Shot kVolley1[] = {{.object = obj_bullet1, .speed = 4, .turn = 0, .plus = heading}};
// The turns are added to the otaku's own heading, so the fan follows its flight: level 2 spreads
// 22 degrees to either side, level 3 puts pairs at 15 and 25.
constexpr Shot kVolley2[] = {{.object = obj_bullet1, .speed = 4, .turn = 0, .plus = heading},
                             {.object = obj_bullet1, .speed = 4, .turn = -22, .plus = heading},
                             {.object = obj_bullet1, .speed = 4, .turn = 22, .plus = heading}};
constexpr Shot kVolley3[] = {{.object = obj_bullet1, .speed = 4, .turn = 0, .plus = heading},
                             {.object = obj_bullet1, .speed = 4, .turn = -15, .plus = heading},
                             {.object = obj_bullet1, .speed = 4, .turn = 15, .plus = heading},
                             {.object = obj_bullet1, .speed = 4, .turn = -25, .plus = heading},
                             {.object = obj_bullet1, .speed = 4, .turn = 25, .plus = heading}};

// At a level without a volley the span is empty. Step still plays the sound and uses up a count,
// so the otaku leaves on time.
std::span<const Shot> volley_of_level() {
    if (global[var::threatlevel] == 1) return kVolley1;
    if (global[var::threatlevel] == 2) return kVolley2;
    if (global[var::threatlevel] == 3) return kVolley3;
    return {};
}

}  // namespace

GAME_EVENT(obj_otaku, Create, 0) {
    self[var::enemyHP] = 20;
    event_inherited();
    self[var::shadow_ok] = global[var::drawshadow] == 1 ? 1 : 0;
    speed(self) = 2;
    direction(self) = 270;
    // The animation stands still, so the frames set in Step stay until the next one is assigned.
    image_speed(self) = 0;
    for (const int32_t v : {var::choice, var::timer, var::shot_timer, var::lock, var::thr_timer}) self[v] = 0;
    self[var::num_of_shots] = 2;
    self[var::mode] = 1;
}

GAME_EVENT(obj_otaku, Step, 0) {
    image_angle(self) = direction(self);
    fighter::exhaust(self);
    if (!fighter::on_screen() && y(self) > global[var::yview] + sprite_width(self)) instance_destroy();
    self[var::timer] += 1;
    // Frame 1 can be set up to step 14 and frame 2 from step 16 on; step 15 leaves the frame as it
    // is.
    if (self[var::timer] < 15 && fighter::on_screen() && y(self) > global[var::yview] + 42)
        image_index(self) = 1;
    if (self[var::timer] > 15) {
        image_index(self) = 2;
        if (instance_exists(obj_player)) {
            self[var::p] = instance_nearest(x(self), y(self), obj_player);
            // The lock closes only when a ship was there to aim at, so without one the otaku keeps
            // its heading and tries again each step. A ship that appears during the exit still
            // turns it once, and the exit turn goes on from that new heading.
            if (self[var::lock] == 0) {
                direction(self) = fighter::direction_to(self, self[var::p]);
                self[var::lock] = 1;
            }
        }
    }
    if (fighter::mode_is(self, 1)) {
        // Counting starts a full sprite width below the view's top edge, unlike the half width in
        // fighter::count_step. The volleys then fall on the 5th and 10th counted steps.
        if (fighter::on_screen() && y(self) > global[var::yview] + sprite_width(self))
            self[var::shot_timer] += 1;
        if (self[var::shot_timer] >= 5) {
            // The shots take the heading of this moment: toward the ship's place at the lock, or
            // straight down at 270 if the lock has not closed yet.
            volley::fire(self, volley_of_level());
            volley::shot_sound(snd_en_shot1);
            self[var::shot_timer] = 0;
            self[var::num_of_shots] -= 1;
        }
        if (self[var::num_of_shots] == 0) {
            self[var::choice] = choose(0, 1);
            self[var::mode] = 2;
        }
    } else if (fighter::mode_is(self, 2)) {
        // Choice 0 leaves at 225, down and to the left, and 1 at 315, down and to the right. The
        // -1 stands for no exit and skips the turn.
        const double exit = self[var::choice] == 0 ? 225 : self[var::choice] == 1 ? 315 : -1;
        if (exit >= 0) {
            script(pvl_Script_scr_turntoangle, exit, 3);
            // Speed grows by 0.1 a step, but only once the heading equals the exit angle exactly.
            if (direction(self) == exit) speed(self) += 0.1;
        }
    }
}

GAME_EVENT(obj_otaku, Other, 25) {
    const ScriptValue at_x = x(self), at_y = y(self);
    script(pvl_Script_scr_addscore, 100, 180, 1);
    instance_create(at_x, at_y, obj_explosion);
    instance_create(at_x, at_y, obj_coin);
    // The second of two coins; only this one gets a sideways speed.
    self[var::b] = instance_create(at_x, at_y, obj_coin);
    hspeed(on(ScriptValue(self[var::b]))) = random_range(-0.5, 0.5);
    self[var::boom] = choose(snd_en_airdeath, snd_en_airdeath2);
    script(pvl_Script_scr_playsnd, self[var::boom], 1);
    script(pvl_Script_scr_basicshot_nia, at_x, at_y, obj_otakufried, random_range(0.1, 0.5),
           direction(self) + random_range(-5, 5));
    instance_destroy();
}
