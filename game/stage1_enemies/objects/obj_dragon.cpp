// The dragon: sinks in braking, fires one radial burst and six aimed volleys, then veers off to a
// side of the view, speeding up.

#include <span>

#include "game/combat/volley.h"
#include "game/stage1_enemies/fighter.h"

namespace {

using volley::aim;
using volley::Shot;

// The radial burst and the aimed volleys by threat level (none at other levels).
constexpr Shot kBurst1[] = {{.object = obj_bullet3, .speed = 5, .turn = 90},
                            {.object = obj_bullet3, .speed = 5, .turn = 225},
                            {.object = obj_bullet3, .speed = 5, .turn = 315}};
constexpr Shot kBurst2[] = {
    {.object = obj_bullet3, .speed = 5, .turn = 90},  {.object = obj_bullet3, .speed = 5, .turn = 225},
    {.object = obj_bullet3, .speed = 5, .turn = 315}, {.object = obj_bullet3, .speed = 5, .turn = 270},
    {.object = obj_bullet3, .speed = 5, .turn = 135}, {.object = obj_bullet3, .speed = 5, .turn = 45}};
// The aimed volley grows from one shot to three to five with the threat level, and from level 2 on
// its middle shot is an obj_bullet2.
constexpr Shot kAimed1[] = {{.object = obj_bullet4, .speed = 3, .turn = 0, .from = aim}};
constexpr Shot kAimed2[] = {{.object = obj_bullet4, .speed = 3, .turn = -5, .from = aim},
                            {.object = obj_bullet2, .speed = 3, .turn = 0, .from = aim},
                            {.object = obj_bullet4, .speed = 3, .turn = 5, .from = aim}};
constexpr Shot kAimed3[] = {{.object = obj_bullet4, .speed = 3, .turn = -8, .from = aim},
                            {.object = obj_bullet4, .speed = 3, .turn = -4, .from = aim},
                            {.object = obj_bullet2, .speed = 3, .turn = 0, .from = aim},
                            {.object = obj_bullet4, .speed = 3, .turn = 4, .from = aim},
                            {.object = obj_bullet4, .speed = 3, .turn = 8, .from = aim}};

// An empty span still costs the caller one of its counts and sets the firing pose, since Step
// never looks at the size. The arrays have static storage, so the returned span stays valid.
std::span<const Shot> burst() {
    if (global[var::threatlevel] == 1) return kBurst1;
    if (global[var::threatlevel] == 2) return kBurst2;
    return {};
}
std::span<const Shot> aimed_volley() {
    if (global[var::threatlevel] == 1) return kAimed1;
    if (global[var::threatlevel] == 2) return kAimed2;
    if (global[var::threatlevel] == 3) return kAimed3;
    return {};
}

}  // namespace

GAME_EVENT(obj_dragon, Create, 0) {
    self[var::enemyHP] = 100;
    event_inherited();
    self[var::shadow_ok] = global[var::drawshadow] == 1 ? 1 : 0;
    for (const int32_t v : {var::shot_timer, var::shot_timer2, var::mode, var::choice}) self[v] = 0;
    self[var::num_of_shots] = 4;
    // The six aimed volleys, 5 counted steps apart, end the firing after 30 counted steps. The
    // burst needs 20, so it goes off once, at count 20, and its second turn at 40 is never
    // reached, although num_of_shots starts at 4.
    self[var::num_of_shots2] = 6;
    speed(self) = 1.5;
    direction(self) = 270;
    self[var::thr_timer] = 0;
}

GAME_EVENT(obj_dragon, Step, 0) {
    image_angle(self) = direction(self);
    // A volley sets frame 3. The negative speed then plays the frames back down, and the animation
    // stops once the index is no longer above 0.
    image_speed(self) = image_index(self) > 0 ? -0.5 : 0;
    fighter::exhaust(self);
    if (x(self) < global[var::xview] - 30) instance_destroy();
    if (x(self) > global[var::xview] + 270) instance_destroy();
    if (y(self) > global[var::yview] + 320 + sprite_height(self)) instance_destroy();
    // The modes form an else-if chain, so a mode set in one branch first acts on the next step.
    if (fighter::mode_is(self, 0)) {
        // Braking takes the speed from 1.5 down to about 1 in some ten steps, but it stops early
        // if the dragon gets half its width below the view's top edge first.
        if (speed(self) > 1) speed(self) -= 0.05;
        if (y(self) > global[var::yview] + sprite_width(self) / 2) self[var::mode] = 1;
    } else if (fighter::mode_is(self, 1)) {
        // Target and aim are taken anew on each step of this mode, before the volleys, so every
        // volley uses the hitbox's current place.
        self[var::target] = instance_nearest(x(self), y(self), obj_hitbox);
        self[var::aim] = fighter::direction_to(self, self[var::target]);
        // Both timers count only while on screen, so time spent outside the view brings no volley
        // closer.
        if (fighter::on_screen()) {
            self[var::shot_timer] += 1;
            self[var::shot_timer2] += 1;
        }
        if (self[var::shot_timer] >= 20 && self[var::num_of_shots] > 0) {
            volley::fire(self, burst());
            image_index(self) = 3;
            self[var::shot_timer] = 0;
            self[var::num_of_shots] -= 1;
        }
        // Tested apart from the burst, so at count 20 the burst and the fourth aimed volley leave
        // on the same step, the burst first.
        if (self[var::shot_timer2] >= 5 && self[var::num_of_shots2] > 0) {
            volley::fire(self, aimed_volley());
            volley::shot_sound(snd_en_shot1);
            image_index(self) = 3;
            self[var::shot_timer2] = 0;
            self[var::num_of_shots2] -= 1;
        }
        // The aimed count alone ends the firing, whatever is left of num_of_shots. The choice
        // drawn here matters only to a dragon exactly on the centre line.
        if (self[var::num_of_shots2] == 0) {
            self[var::choice] = choose(0, 1);
            self[var::mode] = 2;
        }
    } else if (fighter::mode_is(self, 2)) {
        // Midway between the side limits above, -30 and +270 from xview. The dragon leaves by the
        // side it is already on.
        const ScriptValue centre = global[var::xview] + 120;
        if (x(self) < centre) {
            script(pvl_Script_scr_turntoangle, 180, 1);
        } else if (x(self) == centre) {
            // This holds only while x equals the centre exactly. As soon as x differs, later steps
            // take the branch for that side.
            if (self[var::choice] == 0) script(pvl_Script_scr_turntoangle, 90, 2);
            if (self[var::choice] == 1) script(pvl_Script_scr_turntoangle, 90, -2);
        } else {
            script(pvl_Script_scr_turntoangle, 0, 1);
        }
        // The speed-up waits until the heading equals the exit angle exactly, so a changed turn
        // must still land on these very values.
        if (direction(self) == 180) speed(self) += 0.1;
        if (direction(self) == 90) speed(self) += 0.05;
        if (direction(self) == 0) speed(self) += 0.1;
    }
}

GAME_EVENT(obj_dragon, Other, 25) {
    const ScriptValue at_x = x(self), at_y = y(self);
    script(pvl_Script_scr_addscore, 100, 180, 1);
    instance_create(at_x, at_y, obj_explosion);
    script(pvl_Script_scr_playsnd, snd_en_grounddeath, 1);
    instance_create(at_x, at_y, obj_coin);
    // With the coin above this makes four. The variables only hold each coin long enough to set
    // its sideways speed, and their order picks the spread: 0.5, 0.7, then 1.
    for (const int32_t coin : {var::b, var::a, var::c}) {
        const double spread = coin == var::b ? 0.5 : coin == var::a ? 0.7 : 1;
        self[coin] = instance_create(at_x, at_y, obj_coin);
        hspeed(on(ScriptValue(self[coin]))) = random_range(-spread, spread);
    }
    // The wreck drifts on within 5 degrees of the dragon's own heading, which is why this comes
    // before the dragon is destroyed.
    script(pvl_Script_scr_basicshot, at_x, at_y, obj_dragonfried, random_range(0.1, 0.5),
           direction(self) + random_range(-5, 5));
    instance_destroy();
}
