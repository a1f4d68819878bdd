#pragma once
// What the bomb, power and extra-life items share at pickup.

#include "game/common/game_code.h"

namespace items {

// Every enemy bullet becomes a level-1 medal where it was (self is each bullet in turn).
inline void bullets_to_medals() {
    WITH(obj_bullettarget) {
        instance_create(x(self), y(self), obj_medal);
        instance_destroy();
    }
}

// A pop-up text at the item.
inline void popup(Inst self, const char* text) {
    self[var::a] = instance_create(x(self), y(self), obj_popup);
    on(self[var::a])[var::msg] = text;
}

// Gone once it has fallen out below the view.
inline bool below_view(Inst self) {
    return y(self) > global[var::yview] + 320 + sprite_height(self);
}

}  // namespace items
