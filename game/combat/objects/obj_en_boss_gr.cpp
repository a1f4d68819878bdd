// The base of the ground bosses: the health bar comes up once the boss reaches the view
// (or, when another boss's bar is up then, once that one has gone).

#include "game/combat/boss_kit.h"

GAME_EVENT(obj_en_boss_gr, Create, 0) {
    self[var::healthbarmade] = 0;
    event_inherited();
}

GAME_EVENT(obj_en_boss_gr, Step, 2) {
    boss_kit::ask_for_bar(self);
    event_inherited();
}
