#pragma once
// The events every player shot shares: the animation frame shared between shots, the check every
// 10 steps for a shot that has left the view above or below, the hit on an enemy of the
// shootable layer, and the impact mark a shot leaves where it ends. The damage itself is the
// enemy's event.

#include "game/common/game_code.h"

namespace player_shots {

// Create of a shot whose animation starts at the shared frame.
inline void create_synced(Inst self) {
    image_speed(self) = 0.5;
    image_index(self) = global[var::imageframe];
    if (image_index(self) > 5) {
        image_index(self) = 0;
        global[var::imageframe] = 0;
    }
    alarm(self)[0] = 10;
}

// Alarm 0: gone once beyond the view's top or bottom by half its width.
inline void view_check(Inst self) {
    const ScriptValue margin = sprite_width(self) / 2;
    if (y(self) < global[var::yview] - margin || y(self) > global[var::yview] + 320 + margin)
        instance_destroy();
    alarm(self)[0] = 10;
}

// Collision with an enemy: a shot ends on the shootable layer with a spark; a piercing shot flies
// on through every enemy and is hurt by none.
inline void hit_enemy(Inst self, Inst other, bool piercing) {
    if (piercing || other[var::z] != 128) return;
    script(pvl_Script_scr_basicshot, x(self), y(self), obj_player_shothit, 5, direction(self));
    instance_destroy();
}

// Destroy: the impact mark.
inline void leave_mark(Inst self) {
    instance_create(x(self), y(self), obj_g85_shotmark);
}

}  // namespace player_shots

// The four events of a shot object, declared by one line per object.
#define PLAYER_SHOT_EVENTS(object, piercing)            \
    GAME_EVENT(object, Create, 0) {                     \
        player_shots::create_synced(self);              \
    }                                                   \
    GAME_EVENT(object, Alarm, 0) {                      \
        player_shots::view_check(self);                 \
    }                                                   \
    GAME_EVENT(object, Collision, 0) {                  \
        player_shots::hit_enemy(self, other, piercing); \
    }                                                   \
    GAME_EVENT(object, Destroy, 0) {                    \
        player_shots::leave_mark(self);                 \
    }
