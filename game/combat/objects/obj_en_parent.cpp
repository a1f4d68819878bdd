// The base of every enemy: hit points, the hit blink, the low-HP flash, death and the damage
// every player shot does to it.

#include "game/common/game_code.h"

namespace {

constexpr double kWhite = 16777215;
constexpr double kRed = 255;
constexpr int kCollisionEvent = 4;

// A player shot of the given type touched the enemy. Every shot has its own event here, so the
// ground base's event for player shots in general is run from here.
void take_shot(Inst self, int type) {
    if (self[var::can_damage]) script(pvl_Script_enhit_scr, type);
    if (call(builtin_fn::object_is_ancestor, object_index(self), obj_en_ground))
        call(builtin_fn::event_perform, kCollisionEvent, obj_player_shot);
}

}  // namespace

// Collision events are named by the other object's index.
static_assert(obj_hitbox == 111);
static_assert(obj_makotoshot == 134);
static_assert(obj_makotowave == 135);
static_assert(obj_axelshot == 137);
static_assert(obj_axelshot2 == 138);
static_assert(obj_axelshot3 == 139);
static_assert(obj_raijinstar == 141);
static_assert(obj_bigstar == 142);
static_assert(obj_lance == 144);
static_assert(obj_weaklance == 145);
static_assert(obj_ameliashot == 147);
static_assert(obj_ameliashot2 == 148);
static_assert(obj_dualizershot == 150);
static_assert(obj_melee == 155);
static_assert(obj_arvshot == 156);
static_assert(obj_xopshot == 158);
static_assert(obj_g85_shot == 160);
static_assert(obj_g85_plasma == 161);
static_assert(obj_fashot1 == 164);
static_assert(obj_fashot2 == 165);
static_assert(obj_fashot3 == 166);
static_assert(obj_fashot4 == 167);
static_assert(obj_blshot1 == 168);
static_assert(obj_blshot2 == 169);
static_assert(obj_blshot3 == 170);
static_assert(obj_blshot4 == 171);
static_assert(obj_aurashot == 132);

// A child sets enemyHP before it runs this.
GAME_EVENT(obj_en_parent, Create, 0) {
    self[var::z] = 128;
    self[var::flash] = 0;
    self[var::enemyHP_max] = self[var::enemyHP];
    self[var::can_collide] = 1;
    self[var::can_damage] = 1;
    self[var::shadow_ok] = 0;
    self[var::blink_ok] = 0;
    self[var::blink_timer] = 0;
    self[var::boom_type] = 0;
    self[var::yminimum] = 24;
    self[var::bossname] = "";
}

// Low-HP flash, death (repeated every end step until the child's death event acts), hit blink.
GAME_EVENT(obj_en_parent, Step, 2) {
    if (self[var::enemyHP] > 0 && self[var::enemyHP] <= self[var::enemyHP_max] * 0.25) {
        self[var::flash] += 1;
        if (self[var::flash] == 2) image_blend(self) = kWhite;
        if (self[var::flash] == 8) {
            image_blend(self) = kRed;
            self[var::flash] = 0;
        }
    }
    if (self[var::enemyHP] <= 0) {
        image_blend(self) = kWhite;
        script(pvl_Script_boom_gen_scr, 2, x(self), y(self), self[var::boom_type]);
        event_user(15);
    }
    if (self[var::blink_ok] == -1) {
        self[var::blink_timer] += 1;
        if (self[var::blink_timer] == 4) {
            self[var::blink_timer] = 0;
            self[var::blink_ok] = 0;
        }
    }
}

// An enemy without a sprite draws nothing, as by default.
GAME_EVENT(obj_en_parent, Draw, 0) {
    if (sprite_index(self) < 0) return;
    if (self[var::shadow_ok]) script(pvl_Script_scr_shadow);
    draw_self();
    if (self[var::blink_ok]) {
        call(builtin_fn::d3d_set_fog, 1, kWhite, 0, 0);
        draw_sprite_ext(sprite_index(self), image_index(self), x(self), y(self), image_xscale(self),
                        image_yscale(self), image_angle(self), kWhite, 0.25);
        call(builtin_fn::d3d_set_fog, 0, 0, 0, 0);
        self[var::blink_ok] = -1;
    }
}

// Ramming the ship costs the enemy 100 while the ship is there and not invincible.
GAME_EVENT(obj_en_parent, Collision, 111) {
    if (self[var::can_collide] && other[var::invincible] == 0 && instance_exists(obj_player))
        self[var::enemyHP] -= 100;
}

// One event per player shot object, each with its shot type.
GAME_EVENT(obj_en_parent, Collision, 134) {
    take_shot(self, 13);
}
GAME_EVENT(obj_en_parent, Collision, 135) {
    take_shot(self, 14);
}
GAME_EVENT(obj_en_parent, Collision, 137) {
    take_shot(self, 15);
}
GAME_EVENT(obj_en_parent, Collision, 138) {
    take_shot(self, 16);
}
GAME_EVENT(obj_en_parent, Collision, 139) {
    take_shot(self, 16);
}
GAME_EVENT(obj_en_parent, Collision, 141) {
    take_shot(self, 14);
}
GAME_EVENT(obj_en_parent, Collision, 142) {
    take_shot(self, 14);
}
GAME_EVENT(obj_en_parent, Collision, 144) {
    take_shot(self, 10);
}
GAME_EVENT(obj_en_parent, Collision, 145) {
    take_shot(self, 14);
}
GAME_EVENT(obj_en_parent, Collision, 147) {
    take_shot(self, 11);
}
GAME_EVENT(obj_en_parent, Collision, 148) {
    take_shot(self, 11);
}
GAME_EVENT(obj_en_parent, Collision, 150) {
    take_shot(self, 9);
}
GAME_EVENT(obj_en_parent, Collision, 155) {
    take_shot(self, 10);
}
GAME_EVENT(obj_en_parent, Collision, 156) {
    take_shot(self, 11);
}
GAME_EVENT(obj_en_parent, Collision, 158) {
    take_shot(self, 12);
}
GAME_EVENT(obj_en_parent, Collision, 160) {
    take_shot(self, 7);
}
GAME_EVENT(obj_en_parent, Collision, 161) {
    take_shot(self, 8);
}
GAME_EVENT(obj_en_parent, Collision, 164) {
    take_shot(self, 13);
}
GAME_EVENT(obj_en_parent, Collision, 165) {
    take_shot(self, 14);
}
GAME_EVENT(obj_en_parent, Collision, 166) {
    take_shot(self, 15);
}
GAME_EVENT(obj_en_parent, Collision, 167) {
    take_shot(self, 16);
}
GAME_EVENT(obj_en_parent, Collision, 168) {
    take_shot(self, 13);
}
GAME_EVENT(obj_en_parent, Collision, 169) {
    take_shot(self, 14);
}
GAME_EVENT(obj_en_parent, Collision, 170) {
    take_shot(self, 15);
}
GAME_EVENT(obj_en_parent, Collision, 171) {
    take_shot(self, 16);
}
GAME_EVENT(obj_en_parent, Collision, 132) {
    take_shot(self, 13);
}
