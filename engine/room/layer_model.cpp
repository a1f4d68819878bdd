/*
 * Stores a room's layers as a list sorted by rising depth plus a map by id, and each layer's
 * elements as a list plus room-wide maps by element id and instance id. Inserting updates links,
 * counts and maps together, and deleting undoes all three. New ids come from counters in g_room
 * that all rooms share. A room owns its layers and their elements, and frees them when it goes.
 * Instance elements also reach into the instances themselves, through the bind, unbind and reorder
 * calls of the instance code.
 */
#include "engine/room/layer_model.h"

#include <algorithm>
#include <cctype>

#include "engine/event/event_dispatch.h"
#include "engine/object/instance.h"
#include "engine/room/instance_create.h"
#include "engine/room/layer_instances.h"
#include "engine/room/room.h"
#include "engine/room/room_state.h"
#include "engine/room/room_table.h"

namespace {

RoomLayers& L(CRoom* room) {
    return room->layers;
}

// A null before appends. The caller picks the position, so the depth order is kept only if it
// picks well, and the id map is not touched here.
void link_layer_before(RoomLayers& r, CRoomLayer* layer, CRoomLayer* before) {
    layer->next = before;
    layer->prev = before != nullptr ? before->prev : r.last;
    if (layer->prev != nullptr)
        layer->prev->next = layer;
    else
        r.first = layer;
    if (before != nullptr)
        before->prev = layer;
    else
        r.last = layer;
    ++r.count;
}

void unlink_layer(RoomLayers& r, CRoomLayer* layer) {
    if (layer->prev != nullptr)
        layer->prev->next = layer->next;
    else
        r.first = layer->next;
    if (layer->next != nullptr)
        layer->next->prev = layer->prev;
    else
        r.last = layer->prev;
    layer->next = layer->prev = nullptr;
    --r.count;
}

CRoomLayer* new_layer(int32_t depth) {
    auto* layer = new CRoomLayer;
    // Ids must clash neither with layers made earlier nor with those from room data, so the larger
    // of the two marks is used. With the counter at 5 and the highest data id at 12, the new layer
    // gets 13 and the counter becomes 13, so the next gets 14.
    const int32_t base = std::max(g_room.layers.layer_id_counter, g_room.layers.highest_data_layer_id);
    layer->id = base + 1;
    g_room.layers.layer_id_counter = layer->id;
    layer->depth = depth;
    return layer;
}

}  // namespace

RoomLayers::~RoomLayers() {
    for (CRoomLayer* layer = first; layer != nullptr;) {
        for (CLayerElement* e = layer->first; e != nullptr;) {
            // The link is read before the delete, since it lives in the object being freed; the
            // same holds for the layers.
            CLayerElement* next = e->next;
            delete e;
            e = next;
        }
        CRoomLayer* next = layer->next;
        delete layer;
        layer = next;
    }
}

bool layer_names_equal(const std::string& a, const char* b) {
    if (b == nullptr) return false;
    // Compares without regard to case. The cast to unsigned char is needed because tolower is
    // undefined for negative values other than EOF. Both strings must end together: "Wall" against
    // "Walls" matches four characters, then fails as b still has an s.
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

CRoom* layer_target_room() {
    // A target of -1, or one that Room_Get does not find, falls back to the running room.
    if (g_room.layers.target_room != -1)
        if (CRoom* room = Room_Get(g_room.layers.target_room)) return room;
    return Run_Room;
}

CRoomLayer* room_find_layer_by_id(CRoom* room, int32_t id) {
    if (room == nullptr) return nullptr;
    CRoomLayer** found = L(room).by_id.find_value(id);
    return found != nullptr ? *found : nullptr;
}

CRoomLayer* room_find_layer_by_name(CRoom* room, const char* name) {
    if (room == nullptr || name == nullptr) return nullptr;
    for (CRoomLayer* layer = L(room).first; layer != nullptr; layer = layer->next)
        if (layer->named && layer_names_equal(layer->name, name)) return layer;
    return nullptr;
}

CRoomLayer* room_find_layer_at_depth(CRoom* room, int32_t depth, bool dynamic_only) {
    if (room == nullptr) return nullptr;
    // The list rises in depth, so the search can stop at the first deeper layer. With
    // dynamic_only, a fixed layer at the same depth is passed over.
    for (CRoomLayer* layer = L(room).first; layer != nullptr && layer->depth <= depth; layer = layer->next)
        if (layer->depth == depth && (!dynamic_only || layer->dynamic)) return layer;
    return nullptr;
}

CLayerElement* room_find_element(CRoom* room, int32_t id, CRoomLayer** layer_out) {
    if (layer_out != nullptr) *layer_out = nullptr;
    if (room == nullptr) return nullptr;
    RoomLayers& r = L(room);
    CLayerElement* element = nullptr;
    // Repeated calls on one element, common in scripts, skip the map. Code that frees an element
    // must therefore clear last_found.
    if (r.last_found != nullptr && r.last_found->id == id) {
        element = r.last_found;
    } else {
        CLayerElement** found = r.elements.find_value(id);
        if (found == nullptr) return nullptr;
        element = *found;
        r.last_found = element;
    }
    if (layer_out != nullptr) *layer_out = element->layer;
    return element;
}

CLayerElement* layer_find_element_by_id(CRoomLayer* layer, int32_t id) {
    if (layer == nullptr) return nullptr;
    for (CLayerElement* e = layer->first; e != nullptr; e = e->next)
        if (e->id == id) return e;
    return nullptr;
}

CLayerElement* layer_find_element_by_name(CRoomLayer* layer, const char* name) {
    if (layer == nullptr || name == nullptr) return nullptr;
    for (CLayerElement* e = layer->first; e != nullptr; e = e->next)
        if (e->named && layer_names_equal(e->name, name)) return e;
    return nullptr;
}

CRoomLayer* room_create_layer(CRoom* room, int32_t depth, const char* name) {
    CRoomLayer* layer = new_layer(depth);
    if (name != nullptr) {
        layer->name = name;
        layer->named = true;
    }
    // The id was already taken from the counter, so a null room leaves a gap in the numbering.
    if (room == nullptr) {
        delete layer;
        return nullptr;
    }
    room_insert_layer(room, layer);
    return layer;
}

CRoomLayer* room_create_dynamic_layer(CRoom* room, int32_t depth) {
    CRoomLayer* layer = new_layer(depth);
    layer->dynamic = true;
    if (room == nullptr) {
        delete layer;
        return nullptr;
    }
    room_insert_layer(room, layer);
    return layer;
}

void layer_ids_reserve_through(int32_t id) {
    // Only ever raises the counter, so a lower id cannot cause numbers to be given out again.
    g_room.layers.layer_id_counter = std::max(g_room.layers.layer_id_counter, id);
}

void room_insert_layer(CRoom* room, CRoomLayer* layer) {
    if (room == nullptr || layer == nullptr) return;
    RoomLayers& r = L(room);
    // Stops at the first deeper layer, so a new layer goes behind those of equal depth: a layer of
    // 100 added to 0, 100, 200 lands between 100 and 200.
    CRoomLayer* before = r.first;
    while (before != nullptr && before->depth <= layer->depth) before = before->next;
    link_layer_before(r, layer, before);
    r.by_id.insert(layer->id, layer);
}

void room_unlink_layer(CRoom* room, CRoomLayer* layer) {
    // Frees the layer but not its elements, so the callers empty it first.
    RoomLayers& r = L(room);
    unlink_layer(r, layer);
    r.by_id.remove(layer->id);
    delete layer;
}

void room_set_layer_depth(CRoom* room, CRoomLayer* layer, int32_t depth, bool merge) {
    if (room == nullptr || layer == nullptr || layer->depth == depth) return;
    RoomLayers& r = L(room);
    const int32_t old = layer->depth;
    layer->depth = depth;
    if (depth < old) {
        // Moving to a smaller depth passes layers of equal depth as well, so the layer ends up
        // ahead of them. In 0, 100, 200, lowering 200 to 100 gives 0, the moved layer, then the
        // old 100. Nothing is merged in this direction.
        CRoomLayer* after = layer->prev;
        while (after != nullptr && after->depth >= depth) after = after->prev;
        // The neighbour in front already has a smaller depth, so the position is still right and
        // only the number changed.
        if (after == layer->prev && after != nullptr) return;
        if (after == nullptr && layer->prev == nullptr) return;
        unlink_layer(r, layer);
        link_layer_before(r, layer, after != nullptr ? after->next : r.first);
        return;
    }
    for (CRoomLayer* other = layer->next; other != nullptr; other = other->next) {
        // Moving to a larger depth stops at the first layer beyond it, so the layer ends up behind
        // those of equal depth.
        if (other->depth > depth) {
            if (other == layer->next) return;
            unlink_layer(r, layer);
            link_layer_before(r, layer, other);
            return;
        }
        // Two dynamic layers at one depth become one. The elements keep their ids, so the room's
        // maps stay valid; only their layer pointer and the layer ids of bound instances need
        // changing.
        if (other->depth == depth && merge && other->dynamic && layer->dynamic) {
            for (CLayerElement* e = layer->first; e != nullptr; e = e->next) {
                e->layer = other;
                if (e->kind == kLayerInstance) {
                    auto* ie = static_cast<CInstanceElement*>(e);
                    if (CInstance* i = ie->instance()) i->set_layer_id(other->id);
                }
            }
            // The whole chain is hung behind the other layer's last element, keeping its order. An
            // empty layer has nothing to join.
            if (layer->first != nullptr) {
                layer->first->prev = other->last;
                if (other->last != nullptr)
                    other->last->next = layer->first;
                else
                    other->first = layer->first;
                other->last = layer->last;
                other->count += layer->count;
            }
            layer->first = layer->last = nullptr;
            layer->count = 0;
            // The layer is freed here, so a caller that passes merge must not use its pointer
            // after the call.
            room_unlink_layer(room, layer);
            return;
        }
    }
    // No deeper layer was found, so the place is at the end; a layer that is already last stays
    // put.
    if (layer->next == nullptr) return;
    unlink_layer(r, layer);
    link_layer_before(r, layer, nullptr);
}

void room_destroy_layer(CRoom* room, int32_t id) {
    CRoomLayer* layer = room_find_layer_by_id(room, id);
    if (layer == nullptr) return;
    while (layer->first != nullptr) layer_delete_element(room, layer, layer->first, true);
    room_unlink_layer(room, layer);
}

void layer_link_element(CRoom* room, CRoomLayer* layer, CLayerElement* element, bool at_end) {
    ++layer->count;
    if (at_end) {
        element->prev = layer->last;
        element->next = nullptr;
        if (layer->last != nullptr)
            layer->last->next = element;
        else
            layer->first = element;
        layer->last = element;
    } else {
        element->prev = nullptr;
        element->next = layer->first;
        if (layer->first != nullptr)
            layer->first->prev = element;
        else
            layer->last = element;
        layer->first = element;
    }
    element->layer = layer;
    // Without a room the element is linked but not registered, so room_find_element will not find
    // it.
    if (room == nullptr) return;
    L(room).elements.insert(element->id, element);
    if (element->kind == kLayerInstance) {
        auto* ie = static_cast<CInstanceElement*>(element);
        L(room).instances.insert(ie->instance_id, ie);
    }
}

void layer_unlink_element(CRoomLayer* layer, CLayerElement* element) {
    if (element->prev != nullptr)
        element->prev->next = element->next;
    else
        layer->first = element->next;
    if (element->next != nullptr)
        element->next->prev = element->prev;
    else
        layer->last = element->prev;
    // The element's layer pointer and its map entries are left alone, which lets callers relink it
    // or look up where it was.
    element->next = element->prev = nullptr;
    --layer->count;
}

int32_t layer_insert_element(CRoom* room, CRoomLayer* layer, CLayerElement* element, bool build) {
    if (room == nullptr || layer == nullptr || element == nullptr) {
        // The element is owned by this function from the start, so failure frees it. Deleting null
        // does nothing.
        delete element;
        return -1;
    }
    element->id = g_room.layers.next_element_id++;
    layer_link_element(room, layer, element, false);
    if (build) layer_element_build_runtime(room, layer, element);
    return element->id;
}

int32_t layer_add_element_at_depth(CRoom* room, int32_t depth, CLayerElement* element, bool build,
                                   bool dynamic) {
    // When dynamic is false and no layer has this depth, the null layer goes on to
    // layer_insert_element, which frees the element and answers -1.
    CRoomLayer* layer = room_find_layer_at_depth(room, depth, dynamic);
    if (layer == nullptr && dynamic) layer = room_create_dynamic_layer(room, depth);
    return layer_insert_element(room, layer, element, build);
}

void layer_delete_element(CRoom* room, CRoomLayer* layer, CLayerElement* element, bool destroy) {
    if (room == nullptr || layer == nullptr || element == nullptr) return;
    RoomLayers& r = L(room);
    r.elements.remove(element->id);
    if (r.last_found == element) r.last_found = nullptr;
    // Unbinding has to come before the instance is destroyed: it clears on_layer, so a call to
    // layer_remove_instance for that instance returns early and does not free this element a
    // second time.
    layer_element_reset_runtime(element);
    if (element->kind == kLayerInstance) {
        auto* ie = static_cast<CInstanceElement*>(element);
        r.instances.remove(ie->instance_id);
        if (destroy && ie->instance_id != -14)
            if (CInstance* i = instance_find_by_id(ie->instance_id)) destroy_instance(i);
    }
    layer_unlink_element(layer, element);
    delete element;
}

void layer_remove_element(CRoom* room, int32_t id, bool delete_empty_dynamic, bool destroy_instance) {
    CRoomLayer* layer = nullptr;
    CLayerElement* element = room_find_element(room, id, &layer);
    if (element == nullptr || layer == nullptr) return;
    // The destroy_instance parameter hides the function of that name here; it only passes the
    // choice on.
    layer_delete_element(room, layer, element, destroy_instance);
    if (delete_empty_dynamic && layer->dynamic && layer->count == 0) room_destroy_layer(room, layer->id);
}

void layer_move_element(CRoom* room, CLayerElement* element, CRoomLayer* layer) {
    if (room == nullptr || element == nullptr || layer == nullptr || element->layer == layer) return;
    if (element->layer != nullptr) layer_unlink_element(element->layer, element);
    CInstance* instance = nullptr;
    if (element->kind == kLayerInstance) {
        instance = static_cast<CInstanceElement*>(element)->instance();
        if (instance != nullptr) {
            // The list and the instance must name the same layer, or layer_detach_instance would
            // report a mismatch and refuse to detach.
            instance->set_layer_id(layer->id);
            instance->on_layer = true;
        }
    }
    ++layer->count;
    element->prev = nullptr;
    element->next = layer->first;
    if (layer->first != nullptr)
        layer->first->prev = element;
    else
        layer->last = element;
    layer->first = element;
    element->layer = layer;
    // The element was put at the front; this sends it to the end if its instance is deactivated.
    // It comes last because it works from element->layer.
    if (instance != nullptr) layer_reorder_instance_element(room, instance);
}

void layer_element_build_runtime(CRoom* room, CRoomLayer* layer, CLayerElement* element) {
    if (element == nullptr || element->runtime_ready || element->kind < 1 || element->kind > 7) return;
    // instance_element_bind sets runtime_ready only when the instance is found, so an element
    // without one stays unready and can be built later.
    if (element->kind == kLayerInstance)
        instance_element_bind(room, layer, static_cast<CInstanceElement*>(element));
    else
        element->runtime_ready = true;
}

void layer_element_reset_runtime(CLayerElement* element) {
    if (element == nullptr) return;
    // Unbinding also takes the instance off its layer, so it no longer counts as placed.
    if (element->kind == kLayerInstance) instance_element_unbind(static_cast<CInstanceElement*>(element));
    element->runtime_ready = false;
}
