// Skeleton animation built-ins. The skeleton state of an instance exists only for skeleton

#include "engine/code/builtin_registrar.h"
// sprites, which this engine does not load: every instance is without one, and the by-sprite
// rows find no skeleton sprite.
#include "engine/function/function_skeleton.h"

#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/function/function_table.h"
#include "engine/function/function_texture.h"
#include "engine/object/instance.h"
#include "engine/room/room.h"
#include "engine/sprite/sprite_table.h"

namespace {

// A string-kind value that holds no text record.
void SetEmptyString(ScriptValue& result) {
    // The value is made undefined before its fields are set by hand. Readers of the result must
    // expect a string kind with a null text pointer, as the string built-ins' char_position does.
    value_set_undefined(&result);
    result.text = nullptr;
    result.kind = VALUE_STRING;
}

// Kind 2 marks a skeleton sprite. An index without a sprite counts as not a skeleton, so callers
// need no validity check of their own.
bool IsSkeletonSprite(int32_t index) {
    const CSprite* s = Sprite_Get(index);
    return s != nullptr && s->kind == 2;
}

// Shared body of the three list built-ins. The answer is -1 whatever the sprite is; the check just
// decides whether the message is shown. The second argument is not read, so whatever it refers to
// stays unchanged.
void ListRow(ScriptValue& result, ScriptValue* args, const char* message) {
    result_set_real(result, -1);
    if (!IsSkeletonSprite(arg_int32(args, 0))) ShowRuntimeError(message, false);
}

}  // namespace

// The fixed answers differ between related routines: this one gives 0, its _ext form -1. Scripts
// can see the difference, so keep each value when editing.
BUILTIN_ROUTINE(skeleton_animation_set) {
    result_set_real(result, 0);
}
BUILTIN_ROUTINE(skeleton_animation_set_ext) {
    result_set_real(result, -1);
}
// The getters of names answer with a string kind and not a number, so a script that checks the
// type still finds text.
BUILTIN_ROUTINE(skeleton_animation_get) {
    SetEmptyString(result);
}
BUILTIN_ROUTINE(skeleton_animation_get_ext) {
    SetEmptyString(result);
}
BUILTIN_ROUTINE(skeleton_animation_mix) {
    result_set_real(result, -1);
}
BUILTIN_ROUTINE(skeleton_animation_clear) {
    result_set_real(result, 0);
}
// Duration, frame count and current frame are all 0. A script that divides by one of them has to
// check for 0 first.
BUILTIN_ROUTINE(skeleton_animation_get_duration) {
    result_set_real(result, 0);
}
BUILTIN_ROUTINE(skeleton_animation_get_frames) {
    result_set_real(result, 0);
}
BUILTIN_ROUTINE(skeleton_animation_get_frame) {
    result_set_real(result, 0);
}
BUILTIN_ROUTINE(skeleton_animation_set_frame) {
    result_set_real(result, 0);
}
BUILTIN_ROUTINE(skeleton_skin_set) {
    result_set_real(result, -1);
}
BUILTIN_ROUTINE(skeleton_skin_get) {
    SetEmptyString(result);
}
BUILTIN_ROUTINE(skeleton_attachment_set) {
    result_set_real(result, -1);
}
BUILTIN_ROUTINE(skeleton_attachment_get) {
    SetEmptyString(result);
}
BUILTIN_ROUTINE(skeleton_attachment_create) {
    result_set_real(result, -1);
}
BUILTIN_ROUTINE(skeleton_collision_draw_set) {
    result_set_real(result, -1);
}
// The bone routines read neither of their two arguments and answer -1, so nothing passed in is
// filled or changed.
BUILTIN_ROUTINE(skeleton_bone_data_get) {
    result_set_real(result, -1);
}
BUILTIN_ROUTINE(skeleton_bone_data_set) {
    result_set_real(result, -1);
}
BUILTIN_ROUTINE(skeleton_bone_state_get) {
    result_set_real(result, -1);
}
BUILTIN_ROUTINE(skeleton_bone_state_set) {
    result_set_real(result, -1);
}

// Gives an array of four zeros and not a single number, so scripts can index elements 0 to 3
// without checking for a skeleton.
BUILTIN_ROUTINE(skeleton_get_minmax) {
    static constexpr double kNone[4] = {0, 0, 0, 0};
    result_set_real_array(result, kNone, 4);
}

// Agrees with skeleton_get_bounds, which reports a count of 0 for any index; change the two
// together.
BUILTIN_ROUTINE(skeleton_get_num_bounds) {
    result_set_real(result, 0);
}

// Builds a two-element array: element 0 is the count, 0 here, and element 1 an empty text. The
// index argument is not read. Each element is written only if the array hands out a slot for it.
BUILTIN_ROUTINE(skeleton_get_bounds) {
    value_set_undefined(&result);
    if (ScriptValue* name = array_slot_for_write(&result, 1)) text_set(name, "");
    if (ScriptValue* count = array_slot_for_write(&result, 0)) value_set_real(count, 0);
}

// This and the next two draw routines answer -1 without reading an argument or reporting anything.
// A script calling them simply sees nothing drawn.
BUILTIN_ROUTINE(draw_skeleton) {
    result_set_real(result, -1);
}
BUILTIN_ROUTINE(draw_skeleton_time) {
    result_set_real(result, -1);
}
BUILTIN_ROUTINE(draw_skeleton_collision) {
    result_set_real(result, -1);
}

// Unlike the other draw routines it looks up its target, but just to choose the console line. The
// result is -1 both when the instance is missing and when it is found.
BUILTIN_ROUTINE(draw_skeleton_instance) {
    result_set_real(result, -1);
    const int32_t id = arg_int32(args, 0);
    // A negative id skips the map lookup and is reported as not found.
    CInstance* instance = id >= 0 ? instance_map_find(id) : nullptr;
    if (instance == nullptr)
        DebugConsole.Output("skeleton_draw_instance: could not find specified instance %d\n", id);
    else
        DebugConsole.Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n",
                            id);
}

BUILTIN_ROUTINE(skeleton_animation_list) {
    ListRow(result, args, "skeleton_animation_list: Sprite is not a Skeleton");
}
BUILTIN_ROUTINE(skeleton_skin_list) {
    ListRow(result, args, "skeleton_skin_list: Sprite is not a Skeleton");
}
BUILTIN_ROUTINE(skeleton_slot_data) {
    ListRow(result, args, "skeleton_slot_map: Sprite is not a Skeleton");
}

// Each row ties a script name to its routine and argument count. The counts are those of the full
// script call even where the routine ignores its arguments: draw_skeleton_instance takes 11 and
// reads the first alone.
void register_skeleton_functions() {
    static const BuiltinEntry kEntries[] = {
        {"skeleton_animation_set", F_skeleton_animation_set, 1},
        {"skeleton_animation_set_ext", F_skeleton_animation_set_ext, 2},
        {"skeleton_animation_get", F_skeleton_animation_get, 0},
        {"skeleton_animation_get_ext", F_skeleton_animation_get_ext, 1},
        {"skeleton_animation_mix", F_skeleton_animation_mix, 3},
        {"skeleton_animation_clear", F_skeleton_animation_clear, 1},
        {"skeleton_animation_get_duration", F_skeleton_animation_get_duration, 1},
        {"skeleton_animation_get_frames", F_skeleton_animation_get_frames, 1},
        {"skeleton_animation_get_frame", F_skeleton_animation_get_frame, 1},
        {"skeleton_animation_set_frame", F_skeleton_animation_set_frame, 2},
        {"skeleton_skin_set", F_skeleton_skin_set, 1},
        {"skeleton_skin_get", F_skeleton_skin_get, 0},
        {"skeleton_attachment_set", F_skeleton_attachment_set, 2},
        {"skeleton_attachment_get", F_skeleton_attachment_get, 1},
        {"skeleton_attachment_create", F_skeleton_attachment_create, 8},
        {"skeleton_collision_draw_set", F_skeleton_collision_draw_set, 1},
        {"skeleton_bone_data_get", F_skeleton_bone_data_get, 2},
        {"skeleton_bone_data_set", F_skeleton_bone_data_set, 2},
        {"skeleton_bone_state_get", F_skeleton_bone_state_get, 2},
        {"skeleton_bone_state_set", F_skeleton_bone_state_set, 2},
        {"skeleton_get_minmax", F_skeleton_get_minmax, 0},
        {"skeleton_get_num_bounds", F_skeleton_get_num_bounds, 0},
        {"skeleton_get_bounds", F_skeleton_get_bounds, 1},
        {"draw_skeleton", F_draw_skeleton, 11},
        {"draw_skeleton_time", F_draw_skeleton_time, 11},
        {"draw_skeleton_collision", F_draw_skeleton_collision, 9},
        {"draw_skeleton_instance", F_draw_skeleton_instance, 11},
        {"skeleton_animation_list", F_skeleton_animation_list, 2},
        {"skeleton_skin_list", F_skeleton_skin_list, 2},
        {"skeleton_slot_data", F_skeleton_slot_data, 2},
    };
    // Rows are added in table order, each with the same last argument of 0.
    for (const auto& e : kEntries) Function_Add(e.name, e.routine, e.argument_count, 0);
}
