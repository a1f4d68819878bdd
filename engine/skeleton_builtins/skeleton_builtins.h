/*
 * Declares the script routines that act on the calling instance's skeleton or on a skeleton sprite
 * given by index, and the two calls that bring them into use. One enters the routines in the
 * function table; the other connects the skeleton code below to instances, events and rooms.
 */
#pragma once
// The skeleton animation built-ins (group "Graphic..").

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(skeleton_animation_set);
BUILTIN_ROUTINE(skeleton_animation_set_ext);
BUILTIN_ROUTINE(skeleton_animation_get);
BUILTIN_ROUTINE(skeleton_animation_get_ext);
BUILTIN_ROUTINE(skeleton_animation_mix);
BUILTIN_ROUTINE(skeleton_animation_clear);
BUILTIN_ROUTINE(skeleton_animation_get_duration);
BUILTIN_ROUTINE(skeleton_animation_get_frames);
BUILTIN_ROUTINE(skeleton_animation_get_frame);
BUILTIN_ROUTINE(skeleton_animation_set_frame);
BUILTIN_ROUTINE(skeleton_skin_set);
BUILTIN_ROUTINE(skeleton_skin_get);
BUILTIN_ROUTINE(skeleton_attachment_set);
BUILTIN_ROUTINE(skeleton_attachment_get);
BUILTIN_ROUTINE(skeleton_attachment_create);
BUILTIN_ROUTINE(skeleton_collision_draw_set);
BUILTIN_ROUTINE(skeleton_bone_data_get);
BUILTIN_ROUTINE(skeleton_bone_data_set);
BUILTIN_ROUTINE(skeleton_bone_state_get);
BUILTIN_ROUTINE(skeleton_bone_state_set);
BUILTIN_ROUTINE(skeleton_get_minmax);
BUILTIN_ROUTINE(skeleton_get_num_bounds);
BUILTIN_ROUTINE(skeleton_get_bounds);
BUILTIN_ROUTINE(draw_skeleton);
BUILTIN_ROUTINE(draw_skeleton_time);
BUILTIN_ROUTINE(draw_skeleton_collision);
BUILTIN_ROUTINE(draw_skeleton_instance);
BUILTIN_ROUTINE(skeleton_animation_list);
BUILTIN_ROUTINE(skeleton_skin_list);
BUILTIN_ROUTINE(skeleton_slot_data);

// A forward declaration is enough, since the context is only passed by reference.
struct BuiltinContext;
// Declaring a routine above does not make it callable from scripts; its entry in this function
// does.
void register_skeleton_functions(const BuiltinContext& builtins);

// Lets the skeletons reach the instances, their events and the room in play; a step of start-up.
void skeleton_hooks_install();
