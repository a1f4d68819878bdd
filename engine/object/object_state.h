#pragma once
// The object area's mutable state in one record: the instances' pass counter and hooks, the
// instance store's queues, id map and handle slots, the object table, the room in play, the
// spatial index's lists and tree, the table of script objects and the objects' slot layouts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/mapped_blocks.h"
#include "engine/base/slot_map_fwd.h"
#include "engine/object/instance_hooks.h"
#include "engine/object/instance_link.h"

class CInstance;
class CObject;
class RTree;
class SlotLayout;
class VQObjectBase;
struct RoomInPlay;
template <class T>
class Hash;

// Instances by id, each kept as its slot's place in the instance pool (instance_pool::place_of):
// an open-addressing table of 8-byte entries, the id and the place, so that mapping and unmapping
// an id allocate nothing once it has grown. An id's hash is found again from it, and an empty
// entry holds a place no slot has (the key's traits: instance_id_map.h).
struct InstanceIdKey;
using InstanceIdMap = SlotMapOf<int32_t, uint32_t, InstanceIdKey>;

// A node of an intrusive list of instances (the spatial index's moved and dirty-box lists); owner
// names the list the node is on, null when on none.
struct InstanceFields {
    InstanceLifeHooks life_hooks;
};

// A handle's slot is the place of its instance's slot in the instance pool, plus one (0 stands for
// no instance); per place, the generation of the instances made there, moved on by each one that
// leaves, so that a handle taken before finds none.
struct HandleSlots {
    std::vector<uint32_t> generations;
};

struct InstanceStoreState {
    uint64_t list_versions = 0;
    // Every join of an object's instance list takes the next place in the lists' order.
    uint64_t list_joins = 0;
    std::vector<CInstance*> object_changes;
    std::vector<CInstance*> depth_changes;
    std::vector<CInstance*> activations;
    // Both made at first use and kept for the whole run: instances held by statics are deleted at
    // exit, after a table of static lifetime would be gone.
    InstanceIdMap* ids = nullptr;
    HandleSlots* handle_slots = nullptr;
};

struct ObjectTableState {
    Hash<CObject>* objects = nullptr;
    // The same objects by index (null where none is), published in the hot counters for
    // Object_Get.
    std::vector<CObject*> by_index;
    int32_t count = 0;
    bool mark = false;
    // Objects deleted while the game runs. An event may delete its own object while a pass walks
    // that object's lists, and the collision pairs point at objects: they are freed with the table.
    std::vector<CObject*> retired;
    // The object whose events are being prepared; error reports name it.
    int32_t preparing = -1;
};

struct SpatialIndexState {
    // Sentinel heads of the two lists.
    InstanceLink moved_head, dirty_head;
    std::unique_ptr<RTree> tree;
};

// The table of script objects: 128 empty slots from the first use on. The objects registered are
// the game's instances, each kept as its slot's place in the instance pool (kEmpty: none). Only
// the slots below the highest ever filled are held; those from there to the capacity are empty.
struct ScriptObjectSlots {
    static constexpr uint32_t kEmpty = UINT32_MAX;
    MappedVector<uint32_t> slots;
    size_t capacity = 0;
    int32_t count = 0;
    size_t last = 0;
};

struct ObjectState {
    InstanceFields instances;
    InstanceStoreState store;
    ObjectTableState table;
    // The room being played, or null.
    RoomInPlay* room_in_play = nullptr;
    // Instances marked for deletion since the last purge.
    int32_t deletion_count = 0;
    SpatialIndexState spatial;
    ScriptObjectSlots script_objects;
    // Per object (index + 1; 0 for no object) the layout of its instances' variables.
    std::vector<std::unique_ptr<SlotLayout>> slot_layouts;
    // Every layout covers the ids below this (slot_layouts_cover); kept through a reset, as the
    // compiled code's ids are.
    int32_t covered_layout_ids = 0;
    // The objects' fixed variables and where their layouts are published (slot_layouts_fix); kept
    // through a reset, with nothing published.
    struct FixedSlots {
        SlotLayout** published = nullptr;
        int32_t object_count = 0;
        std::vector<std::vector<int32_t>> by_object;
    } fixed_slots;
};
extern ObjectState g_object;
