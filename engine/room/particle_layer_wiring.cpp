/*
 * Connects the particle code to room layers by filling its table of hooks. The two lookups work on
 * the target room, whereas adding and removing elements works on the room in play, so the answer
 * of FindTargetLayer tells the caller whether both are the same room. The install function has to
 * run before the hooks are used.
 */
#include "engine/room/particle_layer_wiring.h"

#include "engine/particle/particle_layer_hooks.h"
#include "engine/room/layer_builtin_support.h"
#include "engine/room/layer_model.h"
#include "engine/room/room.h"

namespace {

// The caller owns the new element until a layer function takes it over.
CParticleElement* element_for(int32_t system) {
    auto* e = new CParticleElement;
    e->system = system;
    return e;
}

// The depth is written only when the layer is found.
TargetLayer FindTargetLayer(int32_t layer_id, int32_t* depth) {
    CRoom* room = layer_target_room();
    if (room == nullptr) return TargetLayer::kNoRoom;
    const CRoomLayer* layer = room_find_layer_by_id(room, layer_id);
    if (layer == nullptr) return TargetLayer::kMissing;
    *depth = layer->depth;
    return room == Run_Room ? TargetLayer::kInRoomInPlay : TargetLayer::kInOtherRoom;
}

int32_t AddOnLayer(int32_t system, int32_t layer_id) {
    CRoomLayer* layer = room_find_layer_by_id(Run_Room, layer_id);
    // The element is created only once the layer is found, so a missing layer gives -1 and leaves
    // nothing to free.
    return layer != nullptr ? layer_insert_element(Run_Room, layer, element_for(system), true) : -1;
}

int32_t AddAtDepth(int32_t system, int32_t depth) {
    return layer_add_element_at_depth(Run_Room, depth, element_for(system), true, true);
}

bool LayerArgument(ScriptValue* value, int32_t* layer_id) {
    const CRoomLayer* layer = layer_from_argument(layer_target_room(), value);
    if (layer == nullptr) return false;
    *layer_id = layer->id;
    return true;
}

}  // namespace

void particle_layer_hooks_install() {
    ParticleLayerHooks& hooks = particle_layer_hooks();
    hooks.find_target_layer = FindTargetLayer;
    hooks.add_on_layer = AddOnLayer;
    hooks.add_at_depth = AddAtDepth;
    // The flags ask for a dynamic layer left empty to be deleted as well, and for no instance to
    // be destroyed.
    hooks.remove = [](int32_t element) { layer_remove_element(Run_Room, element, true, false); };
    hooks.layer_argument = LayerArgument;
}
