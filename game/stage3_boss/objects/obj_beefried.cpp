// The wreck of the stage-3 boss's second form: falls ever faster, turned to its heading, shrinking and
// fading; it blinks out at a quarter of its size.

#include "game/combat/wreck.h"

namespace {
constexpr wreck::Design kBeefriedDesign{.gain = 0.01,
                                        .shrink = 0.005,
                                        .smoke = obj_emitsmokesmall,
                                        .upright = false,
                                        .pull = wreck::Pull::kHeading,
                                        .angled = true};
}

WRECK_OBJECT(obj_beefried, kBeefriedDesign)
