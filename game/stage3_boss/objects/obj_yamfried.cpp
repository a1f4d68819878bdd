// The wreck of the stage-3 boss's third form: falls ever faster, unturned, shrinking and
// fading; it blinks out at a quarter of its size.

#include "game/combat/wreck.h"

namespace {
constexpr wreck::Design kYamfriedDesign{.gain = 0.01,
                                        .shrink = 0.005,
                                        .smoke = obj_emitsmokesmall,
                                        .upright = false,
                                        .pull = wreck::Pull::kHeading,
                                        .angled = false};
}

WRECK_OBJECT(obj_yamfried, kYamfriedDesign)
