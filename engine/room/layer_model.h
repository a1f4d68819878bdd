#pragma once
// Layers of a room: depth-ordered lists of elements (backgrounds, instances, sprites, tilemaps,
// particle systems and single tiles), the per-room maps that find layers, elements and instance
// elements by id, and the operations that create, order, find, move and destroy them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/room/layer_types.h"

// The room the layer built-ins work on: the target room when set and existing, else the current one.
CRoom* layer_target_room();

CRoomLayer* room_find_layer_by_id(CRoom* room, int32_t id);
// Ignoring ASCII case; unnamed layers are passed over.
CRoomLayer* room_find_layer_by_name(CRoom* room, const char* name);
CRoomLayer* room_find_layer_at_depth(CRoom* room, int32_t depth, bool dynamic_only);
CLayerElement* room_find_element(CRoom* room, int32_t id, CRoomLayer** layer_out = nullptr);
CLayerElement* layer_find_element_by_id(CRoomLayer* layer, int32_t id);
CLayerElement* layer_find_element_by_name(CRoomLayer* layer, const char* name);

CRoomLayer* room_create_layer(CRoom* room, int32_t depth, const char* name);
CRoomLayer* room_create_dynamic_layer(CRoom* room, int32_t depth);
void room_insert_layer(CRoom* room, CRoomLayer* layer);
// Layers made from now on take ids above this one.
void layer_ids_reserve_through(int32_t id);
void room_set_layer_depth(CRoom* room, CRoomLayer* layer, int32_t depth, bool merge);
// Deletes every element (destroying the instances of instance elements) and the layer.
void room_destroy_layer(CRoom* room, int32_t id);
// Unlinks and frees a layer that holds no elements.
void room_unlink_layer(CRoom* room, CRoomLayer* layer);

void layer_link_element(CRoom* room, CRoomLayer* layer, CLayerElement* element, bool at_end);
// Takes ownership; gives the element the next id and links it at the front. -1 for a null
// argument (the element is freed then).
int32_t layer_insert_element(CRoom* room, CRoomLayer* layer, CLayerElement* element, bool build);
int32_t layer_add_element_at_depth(CRoom* room, int32_t depth, CLayerElement* element, bool build,
                                   bool dynamic);
// Unregisters, resets, unlinks and frees the element.
void layer_delete_element(CRoom* room, CRoomLayer* layer, CLayerElement* element, bool destroy_instance);
void layer_remove_element(CRoom* room, int32_t id, bool delete_empty_dynamic, bool destroy_instance);
void layer_move_element(CRoom* room, CLayerElement* element, CRoomLayer* layer);
void layer_unlink_element(CRoomLayer* layer, CLayerElement* element);
void layer_element_build_runtime(CRoom* room, CRoomLayer* layer, CLayerElement* element);
void layer_element_reset_runtime(CLayerElement* element);

// True when the name compares equal ignoring ASCII case.
bool layer_names_equal(const std::string& a, const char* b);
