// The rooms' creation codes: they tell the rest of the game what kind of room is running.
// The engine runs a room's code on every entry, after the placed instances' create events.

#include "game/common/game_code.h"

// A room's creation code: pvl_Room_<room>_Create(self, other).
#define ROOM_CREATION(room)                                                                    \
    static void pvl_Room_##room##_Create_body(CODE_BODY_PARAMS);                               \
    CODE_ROUTINE(pvl_Room_##room##_Create_routine, "pvl_Room_" #room "_Create");               \
    void pvl_Room_##room##_Create(CInstance* self_, CInstance* other_) {                       \
        code::Frame frame(pvl_Room_##room##_Create_routine, self_, other_);                    \
        pvl_Room_##room##_Create_body(frame, code::Inst(frame.self), code::Inst(frame.other)); \
    }                                                                                          \
    static void pvl_Room_##room##_Create_body(CODE_BODY_PARAMS)

// Publishes two globals on room entry: whether pausing is allowed and a numeric room code. Globals
// outlive the room, so a value that a room does not write stays as the previous room left it. The
// codes are not unique, so room_id alone cannot tell which room is running: 253 covers both
// rm_menu and rm_end, and 1 is shared by several rooms.
ROOM_CREATION(rm_init) {
    code::global[var::room_id] = 255.0;
}

ROOM_CREATION(rm_menu) {
    code::global[var::pausable] = 0.0;
    code::global[var::room_id] = 253.0;
    // Background alpha belongs to the room rather than to a global, so rm_end has to set it again
    // for itself.
    self[builtin_var::background_alpha][1] = 0.4;
}

ROOM_CREATION(rm_end) {
    code::global[var::pausable] = 0.0;
    code::global[var::room_id] = 253.0;
    self[builtin_var::background_alpha][1] = 0.4;
}

ROOM_CREATION(rm_shipselect) {
    code::global[var::pausable] = 0.0;
    code::global[var::room_id] = 1.0;
}

// The tutorial keeps the room code of the room before it.
ROOM_CREATION(rm_tutorial) {
    code::global[var::pausable] = 1.0;
    // obj_ctrl_tutorial does not write level in its Create event, whereas the stage controllers
    // set their own.
    code::global[var::level] = 60.0;
}

ROOM_CREATION(rm_test1) {
    code::global[var::pausable] = 1.0;
    code::global[var::room_id] = 1.0;
}

ROOM_CREATION(rm_test2) {
    code::global[var::pausable] = 1.0;
    code::global[var::room_id] = 1.0;
}

ROOM_CREATION(rm_stage1) {
    code::global[var::pausable] = 1.0;
    code::global[var::room_id] = 1.0;
}

ROOM_CREATION(rm_stage2) {
    code::global[var::pausable] = 1.0;
    code::global[var::room_id] = 2.0;
}

ROOM_CREATION(rm_stage3) {
    code::global[var::pausable] = 1.0;
    code::global[var::room_id] = 3.0;
}

ROOM_CREATION(rm_stage4) {
    code::global[var::pausable] = 1.0;
    // Equal to the level that obj_ctrl_st4 passes to stage::begin, but stored separately; changing
    // one does not change the other.
    code::global[var::room_id] = 4.0;
}

ROOM_CREATION(rm_stage5) {
    code::global[var::pausable] = 1.0;
    code::global[var::room_id] = 5.0;
}

ROOM_CREATION(rm_stage6) {
    code::global[var::pausable] = 1.0;
    code::global[var::room_id] = 6.0;
}

ROOM_CREATION(rm_stage7) {
    code::global[var::pausable] = 1.0;
    // Here the code and the level differ: obj_ctrl_st7 sets level to 7 while room_id is 1, as in
    // rm_stage1, so code that needs the stage number has to read level.
    code::global[var::room_id] = 1.0;
}

ROOM_CREATION(rm_bossrush) {
    code::global[var::pausable] = 1.0;
    code::global[var::room_id] = 1.0;
}

ROOM_CREATION(rm_bossrushEX) {
    code::global[var::pausable] = 1.0;
    code::global[var::room_id] = 1.0;
}
