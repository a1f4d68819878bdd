#pragma once
// What the bomb, power and extra-life items share at pickup.

#include "game/common/game_code.h"

namespace items {

// Every enemy bullet becomes a level-1 medal where it was (self is each bullet in turn).
inline void bullets_to_medals(Inst self) {
    WITH(obj_bullettarget) {
        call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_medal);
        call(builtin_fn::instance_destroy);
    }
}

// A pop-up text at the item.
inline void popup(Inst self, const char* text) {
    self[var::a] = call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_popup);
    on(self[var::a])[var::msg] = text;
}

// Gone once it has fallen out below the view.
inline bool below_view(Inst self) {
    return self[builtin_var::y] > global[var::yview] + 320 + self[builtin_var::sprite_height];
}

}  // namespace items
