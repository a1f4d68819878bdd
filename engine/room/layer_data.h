#pragma once
// A room's layers as the ROOM chunk stores them, and the copy and freeing of a room's layers.

#include <cstdint>

class ChunkReader;
class CRoom;

// Builds the room's layers from the layer list at the offset (0: none). Every count, size and
// record offset is checked against the chunk; false, with the reader failed and a message naming
// the layer, when the data cannot be read.
bool room_build_layers_from_data(ChunkReader& reader, CRoom* room, uint32_t list);
// Replaces the destination's layers with copies of the source's: same ids, each layer's element
// order reversed, instance elements unbound, tilemap masks back to their default.
void room_copy_layers(CRoom* destination, const CRoom* source);
void room_free_layers(CRoom* room);
