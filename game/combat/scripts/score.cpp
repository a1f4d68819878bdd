// Score and chain.

#include "game/common/game_code.h"

// scr_addscore(points, chain time, chain step): without a chain step the points count once;
// with one the chain grows first and multiplies the points, and the chain time is added.
GAME_SCRIPT(scr_addscore) {
    const ScriptValue& points = argument[0];
    if (argument[2] == 0) {
        if (points > 0) global[var::myscore] += points;
        return 0;
    }
    global[var::chain] += argument[2];
    if (points > 0) global[var::myscore] += points * global[var::chain];
    global[var::countdown] += argument[1];
    return 0;
}
