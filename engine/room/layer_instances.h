#pragma once
// Instances on layers: each instance of a room in play belongs to one layer through an instance
// element; these keep both sides consistent through creation, destruction, moves between layers,
// depth changes, activation, and room start and end. In the legacy room model no instance is put
// on a layer.

#include <cstdint>

class CInstance;
class CRoom;
struct CRoomLayer;
struct CInstanceElement;

// On the layer of its layer id, else on a dynamic layer at its depth (layer model only).
void layer_place_instance(CRoom* room, CInstance* instance);
void layer_attach_instance(CRoom* room, CRoomLayer* layer, CInstance* instance);
void layer_remove_instance(CRoom* room, CInstance* instance);
void layer_detach_instance(CRoom* room, CRoomLayer* layer, CInstance* instance);
void layer_detach_instance_id(CRoom* room, CRoomLayer* layer, int32_t id);
int32_t room_find_instance_layer_id(CRoom* room, int32_t id);
// After the instance's depth was set: a dynamic layer of its own moves, else the instance moves.
void layer_instance_depth_changed(CRoom* room, CInstance* instance);
// After the deactivated flag changed: deactivated instances go to the end of their layer.
void layer_reorder_instance_element(CRoom* room, CInstance* instance);
void layer_move_deactivated_to_end(CRoomLayer* layer);
void instance_element_bind(CRoom* room, CRoomLayer* layer, CInstanceElement* element);
void instance_element_unbind(CInstanceElement* element);
void room_layers_start(CRoom* room);
void room_layers_end(CRoom* room);
// The placeholder instance layer scripts run on, or null.
CInstance* layer_script_instance();
