/*
 * Lets scripts change rooms, restart, end, save and load the game, and sleep. Each routine unpacks
 * its arguments and passes the request to the room, run or save code, so no state is kept here.
 */
#include "engine/function/function_room_game.h"

#include "engine/code/argument_getters.h"
#include "engine/event/game_run.h"
#include "engine/io/clock.h"
#include "engine/room/room_table.h"
#include "engine/room/run_command.h"
#include "engine/run/game_save.h"

void game_restart_direct() {
    request_game_restart();
}

BUILTIN_ROUTINE(room_goto) {
    request_room_goto(arg_int32(args, 0));
}

BUILTIN_ROUTINE(room_goto_previous) {
    request_room_previous();
}

BUILTIN_ROUTINE(room_goto_next) {
    request_room_next();
}

BUILTIN_ROUTINE(room_restart) {
    request_room_restart();
}

// The order is consulted just for a valid room that is not the first; otherwise the answer is -1.
BUILTIN_ROUTINE(room_previous) {
    const int32_t index = arg_int32(args, 0);
    result_set_real(result,
                    Room_IsValid(index) && index != Room_OrderFirst() ? Room_OrderPrevious(index) : -1);
}

BUILTIN_ROUTINE(room_next) {
    const int32_t index = arg_int32(args, 0);
    result_set_real(result, Room_IsValid(index) && index != Room_OrderLast() ? Room_OrderNext(index) : -1);
}

BUILTIN_ROUTINE(game_end) {
    game_end_direct();
}

BUILTIN_ROUTINE(game_restart) {
    game_restart_direct();
}

BUILTIN_ROUTINE(game_save) {
    game_save_file(arg_string(args, 0));
}

BUILTIN_ROUTINE(game_load) {
    game_load_file(arg_string(args, 0));
}

BUILTIN_ROUTINE(game_save_buffer) {
    game_save_buffer(arg_int32(args, 0));
}

BUILTIN_ROUTINE(game_load_buffer) {
    game_load_buffer(arg_int32(args, 0));
}

BUILTIN_ROUTINE(transition_define) {
    result_set_real(result, -1);
}

BUILTIN_ROUTINE(transition_exists) {
    result_set_real(result, -1);
}

// The argument is in milliseconds: 20 becomes 20000 microseconds. Widening before the
// multiplication keeps arguments above 2147483 from overflowing 32 bits.
BUILTIN_ROUTINE(sleep) {
    sleep_microseconds(int64_t(arg_int32(args, 0)) * 1000);
}
