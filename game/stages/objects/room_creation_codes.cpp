// The rooms' creation codes: they tell the rest of the game what kind of room is running.
// The engine runs a room's code on every entry, after the placed instances' create events.

#include "engine/interpreter/compiled_code.h"
#include "generated/game_variables.h"

using namespace code;

// A room's creation code: pvl_Room_<room>_Create(self, other).
#define ROOM_CREATION(room)                                                                    \
    static void pvl_Room_##room##_Create_body(CODE_BODY_PARAMS);                               \
    void pvl_Room_##room##_Create(CInstance* self_, CInstance* other_) {                       \
        code::Frame frame("pvl_Room_" #room "_Create", self_, other_, __LINE__);               \
        pvl_Room_##room##_Create_body(frame, code::Inst(frame.self), code::Inst(frame.other)); \
    }                                                                                          \
    static void pvl_Room_##room##_Create_body(CODE_BODY_PARAMS)

ROOM_CREATION(rm_init) {
    global[var::room_id] = 255.0;
}

ROOM_CREATION(rm_menu) {
    global[var::pausable] = 0.0;
    global[var::room_id] = 253.0;
    self[builtin_var::background_alpha][1] = 0.4;
}

ROOM_CREATION(rm_end) {
    global[var::pausable] = 0.0;
    global[var::room_id] = 253.0;
    self[builtin_var::background_alpha][1] = 0.4;
}

ROOM_CREATION(rm_shipselect) {
    global[var::pausable] = 0.0;
    global[var::room_id] = 1.0;
}

// The tutorial keeps the room code of the room before it.
ROOM_CREATION(rm_tutorial) {
    global[var::pausable] = 1.0;
    global[var::level] = 60.0;
}

ROOM_CREATION(rm_test1) {
    global[var::pausable] = 1.0;
    global[var::room_id] = 1.0;
}

ROOM_CREATION(rm_test2) {
    global[var::pausable] = 1.0;
    global[var::room_id] = 1.0;
}

ROOM_CREATION(rm_stage1) {
    global[var::pausable] = 1.0;
    global[var::room_id] = 1.0;
}

ROOM_CREATION(rm_stage2) {
    global[var::pausable] = 1.0;
    global[var::room_id] = 2.0;
}

ROOM_CREATION(rm_stage3) {
    global[var::pausable] = 1.0;
    global[var::room_id] = 3.0;
}

ROOM_CREATION(rm_stage4) {
    global[var::pausable] = 1.0;
    global[var::room_id] = 4.0;
}

ROOM_CREATION(rm_stage5) {
    global[var::pausable] = 1.0;
    global[var::room_id] = 5.0;
}

ROOM_CREATION(rm_stage6) {
    global[var::pausable] = 1.0;
    global[var::room_id] = 6.0;
}

ROOM_CREATION(rm_stage7) {
    global[var::pausable] = 1.0;
    global[var::room_id] = 1.0;
}

ROOM_CREATION(rm_bossrush) {
    global[var::pausable] = 1.0;
    global[var::room_id] = 1.0;
}

ROOM_CREATION(rm_bossrushEX) {
    global[var::pausable] = 1.0;
    global[var::room_id] = 1.0;
}
