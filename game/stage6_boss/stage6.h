#pragma once
// What the stage-6 bosses share: their wrecks' design and the afterimage trail.

#include "game/combat/boss_kit.h"
#include "game/combat/wreck.h"

namespace stage6 {

// The wrecks fall from rest ever faster, drawn turned to their heading (straight down).
inline constexpr wreck::Design kWreck{.gain = 0.01,
                                      .shrink = 0.005,
                                      .smoke = obj_emitsmokesmall,
                                      .upright = false,
                                      .pull = wreck::Pull::kDown,
                                      .angled = true};

// An afterimage at the form, tied to it: it goes when the form goes.
inline void leave_afterimage(Inst self) {
    const ScriptValue image = instance_create(x(self), y(self), obj_onafterimage);
    on(image)[var::maker] = self[builtin_var::id];
}

}  // namespace stage6
