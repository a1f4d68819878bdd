#pragma once
// The action library: the action_* built-ins that drag-and-drop event actions compile to. They
// share a relative flag (coordinates and amounts added to the current ones when set), menu-style
// option numbers and colour palettes, and forward to the engine's services.

#include <cstdint>
#include <string>

#include "engine/code/function_common.h"

// The nine-character direction text and the speed of action_move.
void action_move_direct(CInstance* self, const char* directions, float speed);
// An instance of the object at (x, y) with its Pre-Create and Create events; a missing object is
// reported. The motion form sets speed and then direction before the events.
CInstance* action_create_object_direct(int32_t object, float x, float y);
CInstance* action_create_object_motion_direct(int32_t object, float x, float y, float speed, float direction);
// The health-bar colours: back colour options 1..16 (others black); bar options 0 (red through
// yellow to lime), 1 (black through grey to white), 2..17 one colour (others black). The bar
// colour is given as the colours at empty and full.
uint32_t action_back_colour(int32_t option);
void action_bar_colours(int32_t option, uint32_t* min_colour, uint32_t* max_colour);
// The text form of a value ('#' as line breaks when asked).
std::string action_text(const ScriptValue& value, bool hash_newlines);

BUILTIN_ROUTINE(action_nothing);
BUILTIN_ROUTINE(action_set_relative);
BUILTIN_ROUTINE(action_if);
BUILTIN_ROUTINE(action_execute_script);
BUILTIN_ROUTINE(action_inherited);
BUILTIN_ROUTINE(action_if_variable);
BUILTIN_ROUTINE(action_move);
BUILTIN_ROUTINE(action_set_motion);
BUILTIN_ROUTINE(action_set_hspeed);
BUILTIN_ROUTINE(action_set_vspeed);
BUILTIN_ROUTINE(action_set_friction);
BUILTIN_ROUTINE(action_set_gravity);
BUILTIN_ROUTINE(action_move_to);
BUILTIN_ROUTINE(action_move_start);
BUILTIN_ROUTINE(action_move_random);
BUILTIN_ROUTINE(action_snap);
BUILTIN_ROUTINE(action_wrap);
BUILTIN_ROUTINE(action_reverse_xdir);
BUILTIN_ROUTINE(action_reverse_ydir);
BUILTIN_ROUTINE(action_move_contact);
BUILTIN_ROUTINE(action_bounce);
BUILTIN_ROUTINE(action_move_point);
BUILTIN_ROUTINE(action_linear_step);
BUILTIN_ROUTINE(action_potential_step);
BUILTIN_ROUTINE(action_path);
BUILTIN_ROUTINE(action_path_end);
BUILTIN_ROUTINE(action_path_position);
BUILTIN_ROUTINE(action_path_speed);
BUILTIN_ROUTINE(action_set_timeline);
BUILTIN_ROUTINE(action_timeline_set);
BUILTIN_ROUTINE(action_set_timeline_position);
BUILTIN_ROUTINE(action_set_timeline_speed);
BUILTIN_ROUTINE(action_timeline_start);
BUILTIN_ROUTINE(action_timeline_pause);
BUILTIN_ROUTINE(action_timeline_stop);
BUILTIN_ROUTINE(action_set_alarm);
BUILTIN_ROUTINE(action_create_object);
BUILTIN_ROUTINE(action_create_object_motion);
BUILTIN_ROUTINE(action_create_object_random);
BUILTIN_ROUTINE(action_change_object);
BUILTIN_ROUTINE(action_kill_object);
BUILTIN_ROUTINE(action_kill_position);
BUILTIN_ROUTINE(action_set_sprite);
BUILTIN_ROUTINE(action_sprite_set);
BUILTIN_ROUTINE(action_sprite_transform);
BUILTIN_ROUTINE(action_sprite_color);
BUILTIN_ROUTINE(action_sound);
BUILTIN_ROUTINE(action_end_sound);
BUILTIN_ROUTINE(action_if_sound);
BUILTIN_ROUTINE(action_cd_play);
BUILTIN_ROUTINE(action_cd_stop);
BUILTIN_ROUTINE(action_cd_pause);
BUILTIN_ROUTINE(action_cd_resume);
BUILTIN_ROUTINE(action_cd_present);
BUILTIN_ROUTINE(action_cd_playing);
BUILTIN_ROUTINE(action_another_room);
BUILTIN_ROUTINE(action_previous_room);
BUILTIN_ROUTINE(action_next_room);
BUILTIN_ROUTINE(action_current_room);
BUILTIN_ROUTINE(action_if_previous_room);
BUILTIN_ROUTINE(action_if_next_room);
BUILTIN_ROUTINE(action_end_game);
BUILTIN_ROUTINE(action_restart_game);
BUILTIN_ROUTINE(action_save_game);
BUILTIN_ROUTINE(action_load_game);
BUILTIN_ROUTINE(action_if_empty);
BUILTIN_ROUTINE(action_if_collision);
BUILTIN_ROUTINE(action_if_object);
BUILTIN_ROUTINE(action_if_number);
BUILTIN_ROUTINE(action_if_question);
BUILTIN_ROUTINE(action_if_dice);
BUILTIN_ROUTINE(action_if_mouse);
BUILTIN_ROUTINE(action_if_aligned);
BUILTIN_ROUTINE(action_set_score);
BUILTIN_ROUTINE(action_if_score);
BUILTIN_ROUTINE(action_draw_score);
BUILTIN_ROUTINE(action_set_life);
BUILTIN_ROUTINE(action_if_life);
BUILTIN_ROUTINE(action_draw_life);
BUILTIN_ROUTINE(action_draw_life_images);
BUILTIN_ROUTINE(action_set_health);
BUILTIN_ROUTINE(action_if_health);
BUILTIN_ROUTINE(action_draw_health);
BUILTIN_ROUTINE(action_highscore_show);
BUILTIN_ROUTINE(action_highscore_clear);
BUILTIN_ROUTINE(action_set_caption);
BUILTIN_ROUTINE(action_message);
BUILTIN_ROUTINE(action_show_info);
BUILTIN_ROUTINE(action_show_video);
BUILTIN_ROUTINE(action_webpage);
BUILTIN_ROUTINE(action_replace_sprite);
BUILTIN_ROUTINE(action_replace_sound);
BUILTIN_ROUTINE(action_replace_background);
BUILTIN_ROUTINE(action_set_cursor);
BUILTIN_ROUTINE(action_fullscreen);
BUILTIN_ROUTINE(action_snapshot);
BUILTIN_ROUTINE(action_sleep);
BUILTIN_ROUTINE(action_draw_sprite);
BUILTIN_ROUTINE(action_draw_background);
BUILTIN_ROUTINE(action_draw_text);
BUILTIN_ROUTINE(action_draw_text_transformed);
BUILTIN_ROUTINE(action_draw_variable);
BUILTIN_ROUTINE(action_draw_rectangle);
BUILTIN_ROUTINE(action_draw_gradient_hor);
BUILTIN_ROUTINE(action_draw_gradient_vert);
BUILTIN_ROUTINE(action_draw_ellipse);
BUILTIN_ROUTINE(action_draw_ellipse_gradient);
BUILTIN_ROUTINE(action_draw_line);
BUILTIN_ROUTINE(action_draw_arrow);
BUILTIN_ROUTINE(action_color);
BUILTIN_ROUTINE(action_font);

struct BuiltinContext;
// Clears the relative flag and adds every action to the function table.
void register_action_functions(const BuiltinContext& builtins);
