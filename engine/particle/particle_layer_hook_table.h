#pragma once
// The table of what the particle systems ask of the room's layers (particle_layer_hooks.h).

#include <cstdint>

struct ScriptValue;

// Where a layer of an id is, seen from the room the layer built-ins work on.
enum class TargetLayer { kNoRoom, kMissing, kInOtherRoom, kInRoomInPlay };

struct ParticleLayerHooks {
    // The layer of the id in the room the layer built-ins work on, and its depth when found.
    TargetLayer (*find_target_layer)(int32_t layer_id, int32_t* depth) = nullptr;
    // A new element showing the system on the layer of the id in the room in play; -1 when that
    // room has no such layer.
    int32_t (*add_on_layer)(int32_t system, int32_t layer_id) = nullptr;
    // A new element showing the system at the depth in the room in play, on a new dynamic layer
    // when none is there.
    int32_t (*add_at_depth)(int32_t system, int32_t depth) = nullptr;
    // Takes the element out of the room in play, and its dynamic layer when left empty.
    void (*remove)(int32_t element) = nullptr;
    // The layer a built-in's argument names (by name, else by id) in the room the layer built-ins
    // work on; false when there is none.
    bool (*layer_argument)(ScriptValue* value, int32_t* layer_id) = nullptr;
};
