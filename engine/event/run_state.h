#pragma once
// Process-wide run state that commands and the error channel write and the main loop acts on.

#include <cstdint>

// -1 nothing pending, -100 end the game, -200 restart, -300 load the queued game state, -400 abort
// after an error, 0 or more the room to enter next.
constexpr int32_t ROOM_NONE = -1;
constexpr int32_t ROOM_GAME_END = -100;
constexpr int32_t ROOM_RESTART = -200;
constexpr int32_t ROOM_LOAD_GAME = -300;
constexpr int32_t ROOM_ABORT = -400;

// The room change asked for (a ROOM_ value or a room). Every request also steps the runs' stamp,
// so that a run of instances stops before its next one.
class PendingRoom {
public:
    PendingRoom& operator=(int32_t room);
    operator int32_t() const { return room_; }

private:
    int32_t room_ = ROOM_NONE;
};

struct RunState {
    PendingRoom pending_room;
    // The built-in variable transition_kind; every room request resets it.
    int32_t transition_kind = 0;
    // 1 while the game runs.
    uint8_t running = 0;
};

// The run state back to before the game starts; the pacing stays.
void run_state_reset();

// Requests the end of the game after the frame.
void game_end_direct();
