#pragma once
// What the two forms of the stage-2 boss share: the head part each makes and carries.

#include "game/combat/boss_kit.h"

namespace genbu {

// Once the form is within its height of the view's top edge: its head, `made_at` pixels above it.
inline void make_head(Inst self, double made_at) {
    if (!(y(self) >= global[var::yview] - sprite_height(self) && self[var::made] == 0)) return;
    self[var::head] = instance_create(x(self), y(self) - made_at, obj_genbuhead);
    on(ScriptValue(self[var::head]))[var::parent] = self[builtin_var::id];
    self[var::made] = 1;
}

// The head follows the form, `above` pixels over it, while it exists.
inline void carry_head(Inst self, double above) {
    if (!(self[var::made] == 1 && instance_exists(self[var::head]))) return;
    const Target head = on(ScriptValue(self[var::head]));
    x(head) = x(self);
    y(head) = y(self) - above;
}

}  // namespace genbu
