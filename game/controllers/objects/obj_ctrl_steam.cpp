// The achievements controller: waits for the Steam layer, then grants the clear of each stage.

#include "game/common/game_code.h"

namespace {

struct StageClear {
    int32_t room;
    const char* plain;
    int32_t plain_flag;
    const char* expert;
    int32_t expert_flag;
};
constexpr StageClear kStages[] = {
    {rm_stage1, "QZ_STAGE1", var::st1clear, "QZ_STAGE1EXPERT", var::st1expertclear},
    {rm_stage2, "QZ_STAGE2", var::st2clear, "QZ_STAGE2EXPERT", var::st2expertclear},
    {rm_stage3, "QZ_STAGE3", var::st3clear, "QZ_STAGE3EXPERT", var::st3expertclear},
    {rm_stage4, "QZ_STAGE4", var::st4clear, "QZ_STAGE4EXPERT", var::st4expertclear},
    {rm_stage5, "QZ_STAGE5", var::st5clear, "QZ_STAGE5EXPERT", var::st5expertclear},
    {rm_stage6, "QZ_STAGE6", var::st6clear, "QZ_STAGE6EXPERT", var::st6expertclear},
};

// Sent only while the Steam layer is ready.
void grant(const char* identifier) {
    if (global[var::steam_api] != 1) return;
    if (!(call(builtin_fn::steam_get_achievement, identifier) > 0.5))
        call(builtin_fn::steam_set_achievement, identifier);
}

}  // namespace

GAME_EVENT(obj_ctrl_steam, Create, 0) {
    global[var::steam_api] = 0;
    alarm(self)[0] = 60;
    self[var::try_] = 0;
}

// The start-up poll, at most 15 times a second apart.
GAME_EVENT(obj_ctrl_steam, Alarm, 0) {
    global[var::steam_api] = 0;
    if (call(builtin_fn::steam_initialised) > 0.5) {
        if (call(builtin_fn::steam_stats_ready) > 0.5) {
            global[var::steam_api] = 1;
            show_debug_message("Steam API launched");
            show_debug_message("Name: " + call(builtin_fn::steam_get_persona_name));
        }
        return;
    }
    self[var::try_] += 1;
    if (self[var::try_] < 15) alarm(self)[0] = 60;
}

// A stage or boss rush was cleared in the current room. The clear is recorded with or without
// Steam, so that a run without the client still keeps it.
GAME_EVENT(obj_ctrl_steam, Other, 10) {
    const ScriptValue cleared = room();
    for (const StageClear& stage : kStages) {
        if (cleared != double(stage.room)) continue;
        if (global[var::threatlevel] < 3) {
            grant(stage.plain);
            global[stage.plain_flag] = 1;
        } else {
            grant(stage.expert);
            global[stage.expert_flag] = 1;
        }
        return;
    }
    if (cleared == double(rm_stage7)) {
        global[var::st7expertclear] = 1;
        grant("QZ_STAGE7EXPERT");
        if (global[var::continues] < 1) {
            grant("QZ_EXPERTCLEAR");
            global[var::tlbclear] = 1;
        }
    } else if (cleared == double(rm_bossrush)) {
        global[var::bossrushclear] = 1;
        grant("QZ_BOSSRUSH");
    } else if (cleared == double(rm_bossrushEX)) {
        global[var::bossrushexclear] = 1;
        grant("QZ_EXBOSSRUSH");
    }
}
