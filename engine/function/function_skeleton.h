/*
 * Keeps the names of the skeleton built-ins in one macro list and expands it to declare a routine
 * for each. The source file defines the routines and registers them from its own table, which adds
 * the argument counts.
 */
#pragma once
// The skeleton animation built-ins (group "Graphic..").

#include "engine/function/function_common.h"

// A new name also needs a definition and a row in the registration table, since this list only
// declares. Every line but the last must end in its backslash, or the list is cut short.
#define SKELETON_BUILTINS(X)                                                                                \
    X(skeleton_animation_set)                                                                               \
    X(skeleton_animation_set_ext)                                                                           \
    X(skeleton_animation_get)                                                                               \
    X(skeleton_animation_get_ext) X(skeleton_animation_mix) X(skeleton_animation_clear)                     \
        X(skeleton_animation_get_duration) X(skeleton_animation_get_frames) X(skeleton_animation_get_frame) \
            X(skeleton_animation_set_frame) X(skeleton_skin_set) X(skeleton_skin_get)                       \
                X(skeleton_attachment_set) X(skeleton_attachment_get) X(skeleton_attachment_create)         \
                    X(skeleton_collision_draw_set) X(skeleton_bone_data_get) X(skeleton_bone_data_set)      \
                        X(skeleton_bone_state_get) X(skeleton_bone_state_set) X(skeleton_get_minmax)        \
                            X(skeleton_get_num_bounds) X(skeleton_get_bounds) X(draw_skeleton)              \
                                X(draw_skeleton_time) X(draw_skeleton_collision) X(draw_skeleton_instance)  \
                                    X(skeleton_animation_list) X(skeleton_skin_list) X(skeleton_slot_data)

// The semicolon is part of the expansion, so the list is used without one.
#define DECLARE_SKELETON_BUILTIN(name) BUILTIN_ROUTINE(name);
SKELETON_BUILTINS(DECLARE_SKELETON_BUILTIN)
#undef DECLARE_SKELETON_BUILTIN

void register_skeleton_functions();
