#pragma once
// The play script of "-play": one command per line, each at a step (steps count from 1, the
// first frame step of the run).
//
//   30 press vk_left              key down (a vk_ constant, a key code, or one letter or digit)
//   90 release vk_left            key up
//   120 pad 0 button gp_face1 down   pad 0..3, a gp_ constant or button number, down or up
//   120 pad 0 axis gp_axislh -1.0    a gp_axis constant or axis number, -1..1 as scripts read it
//   200 type abc                  the rest of the line typed as characters
//   300 watch global.score        the value after the step: global.<name>, <object>.<name>,
//   300 watch obj_player.x        <instance id>.<name>; an array's element as name[i] or
//   300 watch global.table[2,0]   name[row,column]
//   2 room rm_stage1              goes to the room after the step, as room_goto does
//   1 set global.lives_stored 3   sets a variable to a number after the step: a global, every
//   1 set obj_ctrl.timer 70       live instance of an object, or one instance by id
//   600 end                       the game ends after the step
//
// Blank lines and lines starting with "#" are skipped.

#include <cstdint>
#include <string>
#include <vector>

enum class PlayCommandKind : uint8_t {
    kPress,
    kRelease,
    kPadButton,
    kPadAxis,
    kType,
    kWatch,
    kRoom,
    kSet,
    kEnd
};

struct PlayCommand {
    int64_t step = 0;
    PlayCommandKind kind = PlayCommandKind::kEnd;
    // Key code, or the pad's button or axis code as scripts name it.
    int32_t code = 0;
    int32_t pad = 0;
    // Axis position, or 1 / 0 for a button down / up.
    float value = 0.0f;
    // The number a set command stores.
    double number = 0.0;
    // Typed text, the watched expression, the room's name, or the variable a set command names.
    std::string text;
};

struct PlayScript {
    // In step order; commands of one step keep their line order.
    std::vector<PlayCommand> commands;
};

// Reads the script text (a UTF-8 byte-order mark at its start is skipped); false at the first bad
// line, with a message naming the source, the line number and the line.
bool PlayScript_Parse(const std::string& text, const std::string& source, PlayScript* script,
                      std::string* error);
