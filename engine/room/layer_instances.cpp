/*
 * Keeps two records in step: an instance's layer id and on_layer flag, and the element that stands
 * for it in a layer's list and the room's maps. Placing picks or creates a layer and then
 * attaches, which makes or reuses the element; removal detaches and frees it. A depth change
 * either shifts the instance's own dynamic layer or removes and places the instance again.
 * Starting a room binds stored elements before placing the remaining instances, and ending it
 * unbinds them but leaves layers and elements standing.
 */
#include "engine/room/layer_instances.h"

#include <cmath>
#include <memory>

#include "engine/code/consoles.h"
#include "engine/data/game_header.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/instance.h"
#include "engine/room/layer_model.h"
#include "engine/room/room.h"
#include "engine/room/room_state.h"

namespace {

// Held in g_room, so there is one for the whole program, not one per room. It exists from
// room_layers_start until room_layers_end.
std::unique_ptr<CInstance>& ScriptInstance() {
    return g_room.layer_script_instance;
}

// The key is the instance's id, not the element's own id; the two are numbered separately.
CInstanceElement* instance_element(CRoom* room, int32_t id) {
    CInstanceElement** found = room->layers.instances.find_value(id);
    return found != nullptr ? *found : nullptr;
}

// Sets both sides of the tie but neither links the element into a list nor enters it in the maps;
// that is left to the callers.
void Bind(CInstanceElement* element, CRoomLayer* layer, CInstance* instance) {
    element->bound = InstanceStore::handle_of(instance);
    instance->set_layer_id(layer->id);
    instance->on_layer = true;
    element->runtime_ready = true;
}

// Unregisters and frees an instance element (its instance is left as it is).
void Drop(CRoom* room, CInstanceElement* element) {
    RoomLayers& r = room->layers;
    r.elements.remove(element->id);
    r.instances.remove(element->instance_id);
    // room_find_element reads the id of last_found before it consults the map, so a pointer left
    // here would be read after the delete.
    if (r.last_found == element) r.last_found = nullptr;
    layer_unlink_element(element->layer, element);
    delete element;
}

}  // namespace

CInstance* layer_script_instance() {
    return ScriptInstance().get();
}

void layer_place_instance(CRoom* room, CInstance* instance) {
    if (!GameHeader().layer_mode || room == nullptr || instance == nullptr || instance->on_layer) return;
    // A layer id that names no layer of this room falls through to the search by depth.
    if (instance->layer_id() != -1)
        if (CRoomLayer* layer = room_find_layer_by_id(room, instance->layer_id()))
            return layer_attach_instance(room, layer, instance);
    // The fraction is dropped towards zero: depth 100.9 looks for a dynamic layer at 100, and
    // attaching then sets the instance's depth to 100.
    const int32_t depth = int32_t(std::trunc(instance->depth()));
    CRoomLayer* layer = room_find_layer_at_depth(room, depth, true);
    if (layer == nullptr) layer = room_create_dynamic_layer(room, depth);
    layer_attach_instance(room, layer, instance);
}

void layer_attach_instance(CRoom* room, CRoomLayer* layer, CInstance* instance) {
    if (room == nullptr || layer == nullptr || instance == nullptr || instance->on_layer) return;
    CInstanceElement* element = instance_element(room, instance->id);
    // An element that already has its instance means a second attach, which is refused. One
    // without, such as an element from the room's data, is reused below.
    if (element != nullptr && element->instance() != nullptr) {
        DebugConsole.Output("Attempting to add instance %d multiple times to a layer", instance->id);
        return;
    }
    const bool existed = element != nullptr;
    if (!existed) {
        element = new CInstanceElement;
        element->id = g_room.layers.next_element_id++;
        element->instance_id = instance->id;
    }
    Bind(element, layer, instance);
    instance->set_depth(float(layer->depth));
    // A new element still has to be linked and registered: at the end if the instance is
    // deactivated, else at the front. A reused one is already in a list, so it moves only when
    // deactivated.
    if (!existed)
        layer_link_element(room, layer, element, instance->deactivated());
    else if (instance->deactivated())
        layer_reorder_instance_element(room, instance);
}

void layer_remove_instance(CRoom* room, CInstance* instance) {
    if (instance == nullptr || !instance->on_layer) return;
    if (CRoomLayer* layer = room_find_layer_by_id(room, instance->layer_id()))
        return layer_detach_instance(room, layer, instance);
    // The layer no longer exists, so there is no list to edit and only the instance's own side is
    // cleared.
    instance->on_layer = false;
    instance->set_layer_id(-1);
}

void layer_detach_instance(CRoom* room, CRoomLayer* layer, CInstance* instance) {
    if (room == nullptr || layer == nullptr || instance == nullptr || !instance->on_layer) return;
    CInstanceElement* element = instance_element(room, instance->id);
    if (element == nullptr || element->layer == nullptr) return;
    if (element->layer != layer) {
        DebugConsole.Output("Layer system integrity compromised, instance %d not on layer %d\n", instance->id,
                            layer->id);
        return;
    }
    Drop(room, element);
    instance->on_layer = false;
    instance->set_layer_id(-1);
    // Dynamic layers live only as long as they hold something. This frees the layer, so the
    // caller's pointer may be dead on return.
    if (layer->dynamic && layer->count == 0) room_destroy_layer(room, layer->id);
}

void layer_detach_instance_id(CRoom* room, CRoomLayer* layer, int32_t id) {
    if (room == nullptr || layer == nullptr || id == -1) return;
    CInstanceElement* element = instance_element(room, id);
    if (element == nullptr || element->layer == nullptr) return;
    if (element->layer != layer) {
        DebugConsole.Output("Layer system integrity compromised, instance %d not on layer %d\n", id,
                            layer->id);
        return;
    }
    // Works from the id alone, so the instance's own layer id and flag are not changed here.
    Drop(room, element);
    if (layer->dynamic && layer->count == 0) room_destroy_layer(room, layer->id);
}

int32_t room_find_instance_layer_id(CRoom* room, int32_t id) {
    if (room == nullptr) return -1;
    const CInstanceElement* element = instance_element(room, id);
    return element != nullptr && element->layer != nullptr ? element->layer->id : -1;
}

void layer_instance_depth_changed(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || !instance->on_layer) return;
    CRoomLayer* layer = room_find_layer_by_id(room, instance->layer_id());
    if (layer == nullptr) return;
    const int32_t depth = int32_t(std::trunc(instance->depth()));
    if (depth == layer->depth) return;
    // An instance alone on its dynamic layer takes the layer along, which avoids freeing one and
    // creating another. With merge set, the layer may be joined to another dynamic one and freed,
    // so it is not used afterwards.
    if (layer->dynamic && layer->count == 1) {
        const CInstanceElement* element = instance_element(room, instance->id);
        if (element != nullptr && element == layer->first) room_set_layer_depth(room, layer, depth, true);
        return;
    }
    layer_remove_instance(room, instance);
    // With the id at -1, layer_place_instance chooses by the new depth instead of looking up the
    // old layer.
    instance->set_layer_id(-1);
    layer_place_instance(room, instance);
}

void layer_reorder_instance_element(CRoom* room, CInstance* instance) {
    if (!GameHeader().layer_mode || room == nullptr || instance == nullptr || !instance->on_layer) return;
    if (room_find_layer_by_id(room, instance->layer_id()) == nullptr) return;
    CInstanceElement* element = instance_element(room, instance->id);
    if (element == nullptr || element->layer == nullptr) return;
    CRoomLayer* layer = element->layer;
    layer_unlink_element(layer, element);  // relinked below, keeping its map entries
    // The unlink cleared both links, so only the one towards the neighbour needs setting.
    if (instance->deactivated()) {
        element->prev = layer->last;
        if (layer->last != nullptr)
            layer->last->next = element;
        else
            layer->first = element;
        layer->last = element;
    } else {
        element->next = layer->first;
        if (layer->first != nullptr)
            layer->first->prev = element;
        else
            layer->last = element;
        layer->first = element;
    }
    ++layer->count;
}

void layer_move_deactivated_to_end(CRoomLayer* layer) {
    if (layer == nullptr) return;
    // Walks backwards from the original tail, which is already at the end and is skipped. Moved
    // elements land behind it and are not met again. With A, d1, B, d2, C, where d1 and d2 are
    // deactivated, the result is A, B, C, d2, d1: their order is reversed.
    CLayerElement* tail = layer->last;
    for (CLayerElement* e = layer->last; e != nullptr;) {
        CLayerElement* prev = e->prev;
        if (e->kind == kLayerInstance && e != tail) {
            const CInstance* i = static_cast<CInstanceElement*>(e)->instance();
            if (i != nullptr && i->deactivated()) {
                layer_unlink_element(layer, e);
                // Makes up for the decrement in the unlink, as the element stays on this layer.
                ++layer->count;
                e->prev = layer->last;
                layer->last->next = e;
                layer->last = e;
            }
        }
        e = prev;
    }
}

void instance_element_bind(CRoom* room, CRoomLayer* layer, CInstanceElement* element) {
    CInstance* instance = element->instance_id >= 0 ? instance_find_by_id(element->instance_id) : nullptr;
    if (instance == nullptr) return;
    // The instance already sits on a layer through another element. That one is dropped first, so
    // that the instance is not listed twice.
    if (instance->layer_id() != -1 && instance->on_layer) {
        for (CRoomLayer* l = room->layers.first; l != nullptr; l = l->next)
            for (CLayerElement* e = l->first; e != nullptr; e = e->next)
                if (e->kind == kLayerInstance && static_cast<CInstanceElement*>(e)->instance() == instance) {
                    Drop(room, static_cast<CInstanceElement*>(e));
                    // Ends the outer loop as well: the last layer has no next. The inner loop must
                    // stop at once because e was just freed.
                    l = room->layers.last;
                    break;
                }
    }
    Bind(element, layer, instance);
}

void instance_element_unbind(CInstanceElement* element) {
    // Only a bound element lets go of its instance: an unbound one (a room resource's) must not
    // take a live instance off the layer that holds it.
    if (element->instance() == nullptr) return;
    if (CInstance* instance = instance_find_by_id(element->instance_id)) {
        instance->on_layer = false;
        instance->set_layer_id(-1);
    }
    element->bound = {};
}

void room_layers_start(CRoom* room) {
    if (!GameHeader().layer_mode || room == nullptr) return;
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next)
        for (CLayerElement* e = layer->first; e != nullptr;) {
            CLayerElement* next = e->next;
            // Binding marks instances as on a layer, and layer_place_instance passes over those.
            // Building first therefore leaves only instances without an element to be placed by
            // layer id or depth.
            if (!e->runtime_ready) layer_element_build_runtime(room, layer, e);
            e = next;
        }
    for (InstanceList* list : {&room->active, &room->deactivated})
        for (CInstance* i : *list) layer_place_instance(room, i);
    if (ScriptInstance() == nullptr) ScriptInstance() = std::make_unique<CInstance>(0.0f, 0.0f, 0, -1, false);
    // Elements from the room's data were bound where they stood, so deactivated instances among
    // them are moved only now.
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next)
        layer_move_deactivated_to_end(layer);
}

void room_layers_end(CRoom* room) {
    // Clearing runtime_ready lets the next start of the room build the same elements again.
    if (room != nullptr)
        for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next)
            for (CLayerElement* e = layer->first; e != nullptr; e = e->next) layer_element_reset_runtime(e);
    ScriptInstance().reset();
}
