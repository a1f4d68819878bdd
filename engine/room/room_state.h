#pragma once
// The room area's mutable state in one record: the room table and order, the rooms in play and
// the instances carried between them, the layer counters, the cameras, the drawing's order
// snapshots and the instance the layer and camera scripts run on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/data/resource_table.h"
#include "engine/object/instance.h"
#include "engine/room/camera_types.h"
#include "engine/room/layer_types.h"
#include "engine/room/room.h"

struct RoomTableState {
    ResourceTable<CRoom> rooms;
    std::vector<int32_t> order;
    int32_t last_instance_id = 0;
    int32_t last_tile_id = 0;
};

struct RoomLifeState {
    // Index of the current room (the built-in variable room), -1 without one.
    int32_t room_index = -1;
    std::vector<CRoom*> rooms_in_play;
    std::vector<CInstance*> carried;
};

struct CameraTable {
    std::vector<std::unique_ptr<CCamera>> cameras;  // ascending ids
    int32_t next_id = 0;
    CCamera* active = nullptr;
    size_t last_found = 0;
    int32_t default_id = -1;
    std::unique_ptr<CInstance> script_instance;
};

// The drawing's snapshots of the active list, one per nesting level, each instance as its slot's
// place in the instance pool (instance_pool::place_of), and what the outermost one was taken from.
struct DrawOrderPool {
    std::vector<std::unique_ptr<std::vector<uint32_t>>> levels;
    size_t depth = 0;
    const InstanceList* taken = nullptr;
    uint64_t taken_version = 0;
};

struct RoomState {
    RoomTableState table;
    RoomLifeState life;
    LayerGlobals layers;
    CameraTable cameras;
    DrawOrderPool draw_order;
    int32_t cursor_frame = 0;
    // The instance the layer scripts run on, made at first use.
    std::unique_ptr<CInstance> layer_script_instance;
};
extern RoomState g_room;
