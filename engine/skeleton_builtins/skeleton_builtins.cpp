// Skeleton animation built-ins: the calling instance's skeleton state, and drawing and listing
// by skeleton sprite. Also what the skeletons below reach of instances, events and the room in play.
#include "engine/skeleton_builtins/skeleton_builtins.h"

#include <string>
#include <vector>

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/event_types.h"
#include "engine/object/instance.h"
#include "engine/object/room_in_play.h"
#include "engine/skeleton/skeleton_instance_hooks.h"
#include "engine/skeleton/skeleton_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"
#include "engine/support/ds_tables.h"

namespace {

// A string-kind value that holds no text record.
void set_empty_string(ScriptValue& result) {
    // The kind is set last, because value_set_undefined gives the value a kind of its own. A
    // reader of such a value must expect a null text behind VALUE_STRING.
    value_set_undefined(&result);
    result.text = nullptr;
    result.kind = VALUE_STRING;
}

// Empty text takes the form without a text record, so a getter that finds no name and a getter
// called without a skeleton give the script the same value.
void SetText(ScriptValue& result, const std::string& text) {
    if (text.empty())
        set_empty_string(result);
    else
        text_set(&result, text.c_str());
}

// Gives null both for a call without an instance and for an instance without a skeleton, so one
// test in a routine covers both. Code past that test may use self freely.
CSkeletonInstance* skeleton_of(CInstance* self) {
    return self != nullptr ? self->get_skeleton() : nullptr;
}

// A text argument, or null (none) for anything else.
const char* name_arg(ScriptValue* args, int i) {
    return args[i].kind_of() == VALUE_STRING ? value_get_text(&args[i]) : nullptr;
}

// The quiet lookup of the drawing routines: an unknown index or a sprite of another kind gives
// null and no message, and the caller then draws nothing. list_row is the lookup that reports.
const CSkeletonSprite* SkeletonSprite(int32_t index) {
    const CSprite* s = Sprite_Get(index);
    return s != nullptr && s->kind == kSpriteKindSkeleton ? s->skeleton.get() : nullptr;
}

// The list rows: the sprite must be a skeleton sprite and the list must exist.
const CSkeletonSprite* list_row(ScriptValue& result, ScriptValue* args, const char* message) {
    // The -1 is set before the checks, so each early return already has its result.
    result_set_real(result, -1);
    const CSprite* s = Sprite_Get(arg_int32(args, 0));
    // The sprite is tested before the list, so when both arguments are bad only the sprite error
    // is shown.
    if (s == nullptr || s->kind != kSpriteKindSkeleton) {
        ShowRuntimeError(message, false);
        return nullptr;
    }
    // The list is looked up only to prove that it exists; the sprite's own method gets the handle
    // again and fills the list from it.
    if (ds_list_get(arg_int32(args, 1)) == nullptr) {
        ds_report_bad_handle();
        return nullptr;
    }
    return s->skeleton.get();
}

}  // namespace

// The result starts as 0 and becomes 1 once the call has been passed on. Since animation_set
// returns nothing, 1 means that the instance has a skeleton, not that the animation name was
// found.
BUILTIN_ROUTINE(skeleton_animation_set) {
    result_set_real(result, 0);
    CSkeletonInstance* s = skeleton_of(self);
    if (s == nullptr) return;
    s->animation_set(name_arg(args, 0));
    // Poses are asked for by frame, so the instance goes back to frame 0 to begin the new
    // animation at its start.
    self->image_index() = 0;
    result_set_real(result, 1);
}

// Unlike skeleton_animation_set, a missing skeleton gives -1 here, not 0.
BUILTIN_ROUTINE(skeleton_animation_set_ext) {
    result_set_real(result, -1);
    CSkeletonInstance* s = skeleton_of(self);
    if (s == nullptr) return;
    const int32_t track = arg_int32(args, 1);
    s->animation_set_ext(name_arg(args, 0), track);
    // Only track 0 rewinds the instance's frame. An animation put on track 1, for example, leaves
    // image_index alone, so the animation on track 0 goes on from where it was.
    if (track == 0) self->image_index() = 0;
    result_set_real(result, 1);
}

// Reads track 0, the track whose change through skeleton_animation_set_ext also resets
// image_index.
BUILTIN_ROUTINE(skeleton_animation_get) {
    CSkeletonInstance* s = skeleton_of(self);
    if (s == nullptr) return set_empty_string(result);
    SetText(result, s->animation_get(0));
}

BUILTIN_ROUTINE(skeleton_animation_get_ext) {
    CSkeletonInstance* s = skeleton_of(self);
    if (s == nullptr) return set_empty_string(result);
    SetText(result, s->animation_get(arg_int32(args, 0)));
}

// The order of the names matters: the mix is set for going from the first animation to the second,
// and the way back needs its own call.
BUILTIN_ROUTINE(skeleton_animation_mix) {
    result_set_real(result, -1);
    CSkeletonInstance* s = skeleton_of(self);
    if (s == nullptr) return;
    s->animation_mix(name_arg(args, 0), name_arg(args, 1), arg_float(args, 2));
    result_set_real(result, 1);
}

// The result is 0 whether or not there was a skeleton to clear the track on.
BUILTIN_ROUTINE(skeleton_animation_clear) {
    result_set_real(result, 0);
    if (CSkeletonInstance* s = skeleton_of(self)) s->animation_clear(arg_int32(args, 0));
}

// The duration is looked up by animation name, so the animation need not be on a track. Without a
// skeleton the result is 0, as it is for the frame count below.
BUILTIN_ROUTINE(skeleton_animation_get_duration) {
    CSkeletonInstance* s = skeleton_of(self);
    result_set_real(result, s != nullptr ? double(s->animation_get_duration(name_arg(args, 0))) : 0.0);
}

BUILTIN_ROUTINE(skeleton_animation_get_frames) {
    CSkeletonInstance* s = skeleton_of(self);
    result_set_real(result, s != nullptr ? double(s->animation_get_frames(name_arg(args, 0))) : 0.0);
}

// The frame comes back as a float and keeps its fraction, so a position between two frames can be
// read and handed back to skeleton_animation_set_frame.
BUILTIN_ROUTINE(skeleton_animation_get_frame) {
    CSkeletonInstance* s = skeleton_of(self);
    result_set_real(result, s != nullptr ? double(s->animation_get_frame(arg_int32(args, 0))) : 0.0);
}

BUILTIN_ROUTINE(skeleton_animation_set_frame) {
    result_set_real(result, 0);
    if (CSkeletonInstance* s = skeleton_of(self))
        s->animation_set_frame(arg_int32(args, 0), arg_float(args, 1));
}

// Anything but a string reaches skin_set as null, which stands for no name, rather than being
// turned into text.
BUILTIN_ROUTINE(skeleton_skin_set) {
    result_set_real(result, -1);
    CSkeletonInstance* s = skeleton_of(self);
    if (s == nullptr) return;
    s->skin_set(name_arg(args, 0));
    result_set_real(result, 1);
}

BUILTIN_ROUTINE(skeleton_skin_get) {
    CSkeletonInstance* s = skeleton_of(self);
    if (s == nullptr) return set_empty_string(result);
    SetText(result, s->skin_get());
}

// The second argument picks the way: a string names an attachment, while a number is a sprite
// index whose sprite becomes an attachment under its own name. If the number finds no sprite, the
// name stays null and the slot is cleared.
BUILTIN_ROUTINE(skeleton_attachment_set) {
    result_set_real(result, -1);
    CSkeletonInstance* s = skeleton_of(self);
    if (s == nullptr) return;
    const char* slot = name_arg(args, 0);
    // Declared outside the branches because attachment may point into it until the attachment_set
    // call at the end.
    std::string name;
    const char* attachment = nullptr;
    if (args[1].kind_of() == VALUE_STRING) {
        attachment = value_get_text(&args[1]);
    } else if (const CSprite* sprite = Sprite_Get(arg_int32(args, 1))) {
        name = sprite->name != nullptr ? sprite->name : "";
        attachment = name.c_str();
        // The attachment is made only if neither a skin nor an earlier call supplies the name.
        // Setting the same sprite twice therefore creates it the first time and finds it the
        // second. It uses frame 0, the sprite's own origin, scale 1 and no rotation.
        if (!s->has_attachment(slot, attachment))
            s->attachment_create(attachment, *sprite, 0, float(sprite->xorigin), float(sprite->yorigin), 1, 1,
                                 0);
    }
    // Passing false for made_only lets the skins be searched too, so a string can name an
    // attachment that came with the skeleton data.
    s->attachment_set(slot, attachment, false);
    result_set_real(result, 1);
}

// An empty answer from attachment_get and a missing skeleton both reach the script as an empty
// string.
BUILTIN_ROUTINE(skeleton_attachment_get) {
    CSkeletonInstance* s = skeleton_of(self);
    if (s == nullptr) return set_empty_string(result);
    SetText(result, s->attachment_get(name_arg(args, 0)));
}

// Makes an attachment under a name without putting it in a slot; skeleton_attachment_set with that
// name does this afterwards.
BUILTIN_ROUTINE(skeleton_attachment_create) {
    result_set_real(result, -1);
    CSkeletonInstance* s = skeleton_of(self);
    const CSprite* sprite = Sprite_Get(arg_int32(args, 1));
    const int32_t frame = arg_int32(args, 2);
    // All the checks come before the attachment is made, so a refused call changes nothing and
    // leaves -1. Only negative frames are stopped here; a frame past the sprite's last one is
    // passed on as it is.
    if (s == nullptr || sprite == nullptr || frame < 0) return;
    s->attachment_create(name_arg(args, 0), *sprite, frame, arg_float(args, 3), arg_float(args, 4),
                         arg_float(args, 5), arg_float(args, 6), arg_float(args, 7));
    result_set_real(result, 1);
}

// Sets a flag on this instance's own state, so other instances of the same sprite keep their
// setting.
BUILTIN_ROUTINE(skeleton_collision_draw_set) {
    result_set_real(result, -1);
    CSkeletonInstance* s = skeleton_of(self);
    if (s == nullptr) return;
    s->draw_collision = arg_bool(args, 0);
    result_set_real(result, 1);
}

// Three results tell the cases apart: -1 without a skeleton, 0 when the bone call fails and 1 when
// it succeeds. The values themselves travel through the map given as second argument. The three
// bone routines that follow use the same scheme.
BUILTIN_ROUTINE(skeleton_bone_data_get) {
    CSkeletonInstance* s = skeleton_of(self);
    result_set_real(result, s == nullptr                                              ? -1.0
                            : s->bone_data_get(name_arg(args, 0), arg_int32(args, 1)) ? 1.0
                                                                                      : 0.0);
}

BUILTIN_ROUTINE(skeleton_bone_data_set) {
    CSkeletonInstance* s = skeleton_of(self);
    result_set_real(result, s == nullptr                                              ? -1.0
                            : s->bone_data_set(name_arg(args, 0), arg_int32(args, 1)) ? 1.0
                                                                                      : 0.0);
}

// Works on the bone's state, where skeleton_bone_data_get works on its data; the arguments and
// results are the same.
BUILTIN_ROUTINE(skeleton_bone_state_get) {
    CSkeletonInstance* s = skeleton_of(self);
    result_set_real(result, s == nullptr                                               ? -1.0
                            : s->bone_state_get(name_arg(args, 0), arg_int32(args, 1)) ? 1.0
                                                                                       : 0.0);
}

BUILTIN_ROUTINE(skeleton_bone_state_set) {
    CSkeletonInstance* s = skeleton_of(self);
    result_set_real(result, s == nullptr                                               ? -1.0
                            : s->bone_state_set(name_arg(args, 0), arg_int32(args, 1)) ? 1.0
                                                                                       : 0.0);
}

// The array has four elements in the order min x, min y, max x, max y, and holds zeros when there
// is no box. A script can thus index it without testing first.
BUILTIN_ROUTINE(skeleton_get_minmax) {
    double box[4] = {0, 0, 0, 0};
    float min_x, min_y, max_x, max_y;
    CSkeletonInstance* s = skeleton_of(self);
    // The four floats have no value until get_minmax returns true, so they are read only inside
    // this branch. No pose is made here: the box is that of the last pose.
    if (s != nullptr && s->get_minmax(&min_x, &min_y, &max_x, &max_y)) {
        box[0] = min_x;
        box[1] = min_y;
        box[2] = max_x;
        box[3] = max_y;
    }
    result_set_real_array(result, box, 4);
}

// Counts the polygons of the last pose, since get_num_bounds does not pose first. The count bounds
// the index for skeleton_get_bounds.
BUILTIN_ROUTINE(skeleton_get_num_bounds) {
    CSkeletonInstance* s = skeleton_of(self);
    result_set_real(result, s != nullptr ? double(s->get_num_bounds()) : 0.0);
}

// Returns one array: the point count, the polygon's name, then x and y of each point in turn. Four
// points fill slots 2 to 9, so the array has ten elements.
BUILTIN_ROUTINE(skeleton_get_bounds) {
    value_set_undefined(&result);
    CSkeletonInstance* s = skeleton_of(self);
    std::string name;
    int32_t count = 0;
    std::vector<float> points;
    // A missing skeleton and a bad index give the same short array, a count of 0 and an empty
    // name, so a script can always read the first two elements.
    if (s == nullptr || !s->get_bounds(arg_int32(args, 0), &name, &count, &points)) {
        if (ScriptValue* v = array_slot_for_write(&result, 1)) text_set(v, "");
        if (ScriptValue* v = array_slot_for_write(&result, 0)) value_set_real(v, 0);
        return;
    }
    // The highest slot is written first, so that every later write falls below an index already
    // asked for. With 4 points last is 9, and it takes points[7], the last coordinate.
    const int32_t last = 1 + 2 * count;
    if (ScriptValue* v = array_slot_for_write(&result, last))
        value_set_real(v, double(points[size_t(2 * count - 1)]));
    if (ScriptValue* v = array_slot_for_write(&result, 0)) value_set_real(v, double(count));
    if (ScriptValue* v = array_slot_for_write(&result, 1)) text_set(v, name.c_str());
    // Stops one short because the last coordinate is already in place. With 4 points, i runs from
    // 0 to 6 and fills slots 2 to 8.
    for (int32_t i = 0; i < 2 * count - 1; ++i)
        if (ScriptValue* v = array_slot_for_write(&result, 2 + i))
            value_set_real(v, double(points[size_t(i)]));
}

// The result is -1 whether or not anything was drawn. The calling instance goes along as the last
// argument, which the time-based and collision variants do not take.
BUILTIN_ROUTINE(draw_skeleton) {
    result_set_real(result, -1);
    if (const CSkeletonSprite* s = SkeletonSprite(arg_int32(args, 0)))
        s->draw(name_arg(args, 1), name_arg(args, 2), arg_int32(args, 3), arg_float(args, 4),
                arg_float(args, 5), arg_float(args, 6), arg_float(args, 7), arg_float(args, 8),
                arg_int32(args, 9), arg_float(args, 10), self);
}

// Takes the position in the animation as a time in args[3], where draw_skeleton takes a whole
// frame, so no frame rate is needed to find the pose.
BUILTIN_ROUTINE(draw_skeleton_time) {
    result_set_real(result, -1);
    if (const CSkeletonSprite* s = SkeletonSprite(arg_int32(args, 0)))
        s->draw_time(name_arg(args, 1), name_arg(args, 2), arg_float(args, 3), arg_float(args, 4),
                     arg_float(args, 5), arg_float(args, 6), arg_float(args, 7), arg_float(args, 8),
                     arg_int32(args, 9), arg_float(args, 10));
}

// Has no skin and no alpha argument, so from the frame on each argument sits one place earlier
// than in draw_skeleton.
BUILTIN_ROUTINE(draw_skeleton_collision) {
    result_set_real(result, -1);
    if (const CSkeletonSprite* s = SkeletonSprite(arg_int32(args, 0)))
        s->draw_collision(name_arg(args, 1), arg_int32(args, 2), arg_float(args, 3), arg_float(args, 4),
                          arg_float(args, 5), arg_float(args, 6), arg_float(args, 7), arg_int32(args, 8));
}

// Draws with the skeleton state of another instance, so its skin, attachments and mixes show,
// while the placement comes from the arguments. Failures go to the debug console and do not raise
// a script error.
BUILTIN_ROUTINE(draw_skeleton_instance) {
    result_set_real(result, -1);
    const int32_t id = arg_int32(args, 0);
    // Negative ids are turned away before the lookup, so special negative values are not resolved
    // to an instance here.
    CInstance* instance = id >= 0 ? InstanceStore::find(id) : nullptr;
    if (instance == nullptr) {
        DebugConsole.Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    CSkeletonInstance* state = instance->get_skeleton();
    if (state == nullptr) {
        DebugConsole.Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n",
                            id);
        return;
    }
    // The sprite is taken from the instance's current sprite_index, separately from the state. If
    // that sprite is not a skeleton sprite, nothing is drawn.
    if (const CSkeletonSprite* s = SkeletonSprite(instance->sprite_index()))
        s->draw_instance(*state, name_arg(args, 1), name_arg(args, 2), arg_int32(args, 3), arg_float(args, 4),
                         arg_float(args, 5), arg_float(args, 6), arg_float(args, 7), arg_float(args, 8),
                         arg_int32(args, 9), arg_float(args, 10));
}

// Works from the sprite alone and needs no instance; list_row has checked both handles before the
// list is filled.
BUILTIN_ROUTINE(skeleton_animation_list) {
    if (const CSkeletonSprite* s =
            list_row(result, args, "skeleton_animation_list: Sprite is not a Skeleton"))
        s->animation_list(arg_int32(args, 1));
}

BUILTIN_ROUTINE(skeleton_skin_list) {
    if (const CSkeletonSprite* s = list_row(result, args, "skeleton_skin_list: Sprite is not a Skeleton"))
        s->skin_list(arg_int32(args, 1));
}

BUILTIN_ROUTINE(skeleton_slot_data) {
    if (const CSkeletonSprite* s = list_row(result, args, "skeleton_slot_map: Sprite is not a Skeleton"))
        s->slot_data(arg_int32(args, 1));
}

// Puts the routines into the function table under the names scripts use. A new routine needs an
// entry here as well as its declaration.
void register_skeleton_functions(const BuiltinContext& builtins) {
    // The number is the argument count. The routines read args by fixed index and do not check how
    // many there are, so it must be one more than the highest index used: draw_skeleton reads
    // args[10] and is entered with 11.
    static constexpr BuiltinEntry kEntries[] = {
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
    add_builtins(builtins, kEntries);
}

// Each hook is a lambda without captures that looks things up when called, so a later change of
// room or skeleton is seen without installing again.
void skeleton_hooks_install() {
    SkeletonInstanceHooks& hooks = skeleton_instance_hooks();
    hooks.state_of = [](CInstance* instance) { return instance->get_skeleton(); };
    // Reads the pointer the instance holds, without going through get_skeleton, and so works on a
    // const instance. The instance keeps ownership, and the result may be null.
    hooks.held_by = [](const CInstance* instance) -> const CSkeletonInstance* {
        return instance->skeleton().get();
    };
    // The instance is passed for both roles, so within the event self and other are the same.
    hooks.perform_other_event = [](CInstance* instance, int32_t subtype) {
        perform_event_on_instance(instance, instance, EV_OTHER, subtype);
    };
    // The room is looked up on each call, because it may change or be absent.
    hooks.room_speed = [] { return room_in_play() != nullptr ? double(room_in_play()->speed) : 30.0; };
}
