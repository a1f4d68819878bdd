#pragma once
// The wrecks of the stage-3 air enemies: thrown on as they fell, they sink ever faster, unturned,
// shrinking and fading, and blink out at a quarter of their size.

#include "game/combat/wreck.h"

namespace sea_wreck {
inline constexpr wreck::Design kDesign{.gain = 0.01,
                                       .shrink = 0.005,
                                       .smoke = obj_emitsmokesmall,
                                       .upright = false,
                                       .pull = wreck::Pull::kDown,
                                       .angled = false};
}  // namespace sea_wreck
