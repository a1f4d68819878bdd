#pragma once
// What the stage-1 boss's two tank forms share: their end, which brings on the next form at this
// one and opens the dialogue on that form's page.

#include <cstdint>

#include "game/combat/boss_kit.h"

namespace tank_forms {

// The form that follows, and the dialogue's page it opens with.
struct Next {
    int32_t form;
    double page;
};

// Shot down; user event 14, the time-out, is the same without the bullets turned into coins, and
// nothing raises it in these forms.
inline void end_form(Inst self, bool shot_down, const Next& next) {
    boss_kit::death_sound();
    if (shot_down) boss_kit::bullets_to_coins();
    boss_kit::make_form(self, next.form);
    boss_kit::open_dialogue(self, next.page);
    instance_destroy();
}

}  // namespace tank_forms
