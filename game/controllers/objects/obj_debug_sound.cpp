// The sound-test object: counts the sounds from 0 up to the first missing one.

#include "game/common/game_code.h"

GAME_EVENT(obj_debug_sound, Create, 0) {
    self[var::sfx] = -1;
    self[var::max_sounds] = 0;
    while (call(builtin_fn::sound_exists, self[var::max_sounds])) self[var::max_sounds] += 1;
}
