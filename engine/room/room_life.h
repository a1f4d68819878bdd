#pragma once
// The life of rooms in play: starting the game in its first room, entering, leaving and switching
// rooms, ending the game, and the upkeep of the room's instance lists between passes.

#include <cstdint>
#include <functional>

#include "engine/object/room_in_play.h"

class CRoom;
class CInstance;

void start_game();
void start_room(int32_t index, bool first_room);
void end_room(bool game_end);
void switch_room(int32_t index);
void end_game();
void Room_SetCurrent(CRoom* room);
// Index of the current room (the built-in variable room), -1 without one.
int32_t room_current_index();
// The room in play kept for the index (a persistent room), or null.
CRoom* Room_InPlay(int32_t index);
// Destroys every room in play with its instances and puts in the rooms made by make(index) for
// slots 0 to count - 1 (null: an empty slot); the room of `current` becomes the one played. Its
// instances are expected in the id map and their objects' lists already.
void Room_ReplaceAllInPlay(const std::function<CRoom*(int32_t)>& make, int32_t count, int32_t current);

void purge_deleted_instances(CRoom* room);
// Deletes the copies of persistent instances waiting for the next room.
void free_carried_instances();
// Deletes a room and its instances without their events (null: nothing).
void destroy_room(CRoom* room);
int32_t carried_instance_count();
