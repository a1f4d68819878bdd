#pragma once
// The events every player shot shares: the animation frame shared between shots, the check every
// 10 steps for a shot that has left the view above or below, the hit on an enemy of the
// shootable layer, and the impact mark a shot leaves where it ends. The damage itself is the
// enemy's event.

#include "game/common/game_code.h"

namespace player_shots {

// Create of a shot whose animation starts at the shared frame.
inline void create_synced(Inst self) {
    self[builtin_var::image_speed] = 0.5;
    self[builtin_var::image_index] = global[var::imageframe];
    if (self[builtin_var::image_index] > 5) {
        self[builtin_var::image_index] = 0;
        global[var::imageframe] = 0;
    }
    self[builtin_var::alarm][0] = 10;
}

// Alarm 0: gone once beyond the view's top or bottom by half its width.
inline void view_check(Inst self) {
    const ScriptValue margin = self[builtin_var::sprite_width] / 2;
    if (self[builtin_var::y] < global[var::yview] - margin ||
        self[builtin_var::y] > global[var::yview] + 320 + margin)
        call(builtin_fn::instance_destroy);
    self[builtin_var::alarm][0] = 10;
}

// Collision with an enemy: a shot ends on the shootable layer with a spark; a piercing shot flies
// on through every enemy and is hurt by none.
inline void hit_enemy(Inst self, Inst other, bool piercing) {
    if (piercing || other[var::z] != 128) return;
    script(pvl_Script_scr_basicshot, self[builtin_var::x], self[builtin_var::y], obj_player_shothit, 5,
           self[builtin_var::direction]);
    call(builtin_fn::instance_destroy);
}

// Destroy: the impact mark.
inline void leave_mark(Inst self) {
    call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_g85_shotmark);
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
