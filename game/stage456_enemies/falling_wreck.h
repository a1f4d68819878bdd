#pragma once
// The falling wreck of the stages 4 to 6 and of the stage-4 boss forms: 150 steps from full size
// to a quarter, gaining 0.01 a step along its heading or straight down, upright as created.

#include "game/combat/wreck.h"

namespace falling_wreck {

inline constexpr wreck::Design kAlongHeading{.gain = 0.01,
                                             .shrink = 0.005,
                                             .smoke = obj_emitsmokesmall,
                                             .upright = false,
                                             .pull = wreck::Pull::kHeading,
                                             .angled = false};
inline constexpr wreck::Design kDownward{.gain = 0.01,
                                         .shrink = 0.005,
                                         .smoke = obj_emitsmokesmall,
                                         .upright = false,
                                         .pull = wreck::Pull::kDown,
                                         .angled = false};

}  // namespace falling_wreck
