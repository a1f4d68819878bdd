// An afterimage: plays its frames once where it was left, sinking one layer a step behind the newer
// ones. It goes with the form that left it; one left by no form lives while a second form of the
// stage-6 boss is on the field.

#include "game/common/game_code.h"

GAME_EVENT(obj_onafterimage, Step, 0) {
    depth(self) += 1;
    const ScriptValue maker = self[var::maker];
    const bool kept = game::is_number(maker) ? instance_exists(maker) : instance_exists(obj_onishin2);
    if (!kept) instance_destroy();
}

GAME_EVENT(obj_onafterimage, Other, 7) {
    instance_destroy();
}
