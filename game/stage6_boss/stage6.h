#pragma once
// What the stage-6 bosses share: their wrecks' design, the end of a form that has left the view,
// and the afterimage trail.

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

// A boss still in play that has left the view ends as it does when its time is up.
inline void time_out_if_gone(Inst self) {
    if (instance_exists(self[builtin_var::id]) && boss_kit::past_view(self)) event_user(14);
}

// An afterimage at the form, tied to it: it goes when the form goes.
inline void leave_afterimage(Inst self) {
    const ScriptValue image = instance_create(x(self), y(self), obj_onafterimage);
    on(image)[var::maker] = self[builtin_var::id];
}

}  // namespace stage6
