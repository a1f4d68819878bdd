#pragma once
// The back ends of the instance and room commands: changing instances, room and game requests;
// the queries of instances (instance_queries.h) and the moves of an instance until it touches,
// leaves or bounces off others (instance_moves.h) come with it. Targets: -3 every instance, 0 to
// 99999 an object with its descendants, 100000 and more an instance id.

#include <cstdint>

#include "engine/motion/instance_moves.h"
#include "engine/motion/instance_queries.h"
#include "engine/object/instance_targets.h"

class CInstance;

// Also CInstance creation at an explicit depth (Pre-Create and Create performed).
CInstance* create_instance_depth(int32_t object, float x, float y, float depth);
void change_instance_object(CInstance* instance, int32_t object, bool perform_events);
void set_instance_sprite(CInstance* instance, int32_t sprite);

void request_room_goto(int32_t room);
void request_room_previous();
void request_room_next();
void request_room_restart();
void request_game_end();
void request_game_restart();

void destroy_instances_at_point(float x, float y);
void change_instances_at_point(float x, float y, int32_t object, bool perform_events);

// The back buffer as a PNG file under the name (red and blue swapped into file order).
void save_screen_png(const char* name);
// Forwards to the platform sleep.
void sleep_frame(int64_t microseconds);
// Vertex data is laid out the same in buffers and vertex buffers here.
inline bool vertex_data_needs_conversion() {
    return false;
}
// Line breaks, a CR, an LF and a CR LF pair counting once each.
int32_t count_line_breaks(const char* text);
