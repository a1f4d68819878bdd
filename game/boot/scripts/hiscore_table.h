#pragma once
// The hiscore tables: which one a run of the current mode files into, and whether a score enters it.

#include "game/common/game_code.h"

namespace hiscore_table {

// Element [row, column] of a table (rows 1 to 5; columns initials, stage, ship, score).
inline Var field(int32_t table, int row, int column) {
    return global[table][row * 32000 + column];
}

// The table of the mode being played: standard, expert, boss rush, EX boss rush; -1 for none.
inline int32_t of_current_mode() {
    if (global[var::bossrush] == 1) return var::hiscore3;
    if (global[var::bossrush] == 2) return var::hiscore4;
    if (global[var::bossrush] != 0) return -1;
    if (global[var::QZMode] == 0) return var::hiscore;
    if (global[var::QZMode] == 1) return var::hiscore2;
    return -1;
}

// A score enters a table when it beats the table's fifth score (a tie ranks below).
inline bool enters(int32_t table, const ScriptValue& score) {
    return table >= 0 && real(score) > field(table, 5, 3);
}

}  // namespace hiscore_table
