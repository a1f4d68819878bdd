#pragma once
// The wrecks of the stage-5 boss forms: they fall from rest ever faster, drawn at 270 from their
// first step on, shrink and fade, and blink out at a quarter of their size.

#include "game/combat/wreck.h"

namespace stage5_boss {

inline constexpr wreck::Design kWreck{
    .gain = 0.01, .shrink = 0.005, .smoke = obj_emitsmokesmall, .upright = false, .pull = wreck::Pull::kDown};

}  // namespace stage5_boss
