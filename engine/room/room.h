#pragma once
// A room of the legacy room model as the ROOM chunk gives it: properties, 8 backgrounds, 8 views,
// placed instances and tiles. Building a room from it is the room module's work. The room in play
// also holds its active and deactivated instance lists; beside it live the instance-id map and the
// queued object-change and activation lists that with-blocks and targeted access search.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ChunkReader;
class CInstance;

// {head, tail, count}, linked through the instances' next and prev.
struct InstanceList {
    CInstance* head = nullptr;
    CInstance* tail = nullptr;
    int32_t count = 0;
};

// Inserts after the last instance whose list depth is at most the instance's depth (instances of
// equal depth keep their insertion order); list_depth becomes depth.
void instance_list_insert_by_depth(InstanceList* list, CInstance* instance);
void instance_list_unlink(InstanceList* list, CInstance* instance);

struct RoomBackgroundRecord {
    bool visible = false, foreground = false;
    int32_t background = -1, x = 0, y = 0;
    bool tileH = false, tileV = false;
    int32_t hSpeed = 0, vSpeed = 0;
    bool stretch = false;
};

struct RoomViewRecord {
    bool visible = false;
    int32_t xView = 0, yView = 0, wView = 0, hView = 0;
    int32_t xPort = 0, yPort = 0, wPort = 0, hPort = 0;
    int32_t hBorder = 0, vBorder = 0, hSpeed = 0, vSpeed = 0, object = -1;
};

struct RoomInstanceRecord {
    int32_t x = 0, y = 0, object = -1, id = 0, code = -1;
    float xScale = 1, yScale = 1;
    uint32_t colour = 0;  // alpha in the top byte
    float angle = 0;
    int32_t preCreateCode = -1;
};

struct RoomTileRecord {
    int32_t x = 0, y = 0, background = -1, left = 0, top = 0, width = 0, height = 0, depth = 0, id = 0;
    float xScale = 1, yScale = 1;
    uint32_t colour = 0;
};

class CRoom {
public:
    std::string caption;
    int32_t width = 0, height = 0, speed = 0;
    bool persistent = false;
    uint32_t colour = 0;
    bool showColour = false;
    int32_t code = -1;
    uint32_t flags = 0;  // 1 views enabled, 2 clear views, 4 do not clear the display
    bool physics = false;
    float gravityX = 0, gravityY = 0, pixelsToMetres = 0;
    std::vector<RoomBackgroundRecord> backgrounds;
    std::vector<RoomViewRecord> views;
    std::vector<RoomInstanceRecord> instances;
    std::vector<RoomTileRecord> tiles;
    InstanceList active;
    InstanceList deactivated;

    static std::unique_ptr<CRoom> Load(ChunkReader& reader, uint32_t offset);
};

// The room being played, or null.
extern CRoom* Run_Room;

// Instances with a queued object change and with a queued activation change.
extern std::vector<CInstance*> g_pendingObjectChanges;
extern std::vector<CInstance*> g_pendingActivations;

// Instance-id map of the current room.
void instance_map_insert(int32_t id, CInstance* instance);
void instance_map_remove(int32_t id);
CInstance* instance_map_find(int32_t id);
void instance_map_clear();
