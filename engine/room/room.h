#pragma once
// A room of the legacy room model as the ROOM chunk gives it: properties, 8 backgrounds, 8 views,
// placed instances and tiles. Building a room from it is the room module's work.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ChunkReader;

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

    static std::unique_ptr<CRoom> Load(ChunkReader& reader, uint32_t offset);
};
