#pragma once
// A room of the legacy room model as the ROOM chunk gives it: properties, 8 backgrounds, 8 views,
// placed instances and tiles; and, while it is played, its active and deactivated instance lists.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/instance_store.h"
#include "engine/object/room_in_play.h"
#include "engine/room/layer_types.h"

class ChunkReader;
class CInstance;
class CCode;

struct RoomBackgroundRecord {
    bool visible = false, foreground = false;
    int32_t background = -1;
    float x = 0, y = 0;
    bool tile_h = false, tile_v = false;
    float h_speed = 0, v_speed = 0;
    bool stretch = false;
    float x_scale = 1, y_scale = 1, alpha = 1;
};

struct RoomViewRecord {
    bool visible = false;
    float x_view = 0, y_view = 0, w_view = 0, h_view = 0;
    int32_t x_port = 0, y_port = 0, w_port = 0, h_port = 0;
    int32_t h_border = 0, v_border = 0, h_speed = 0, v_speed = 0, object = -1;
    int32_t camera = -1;  // layer room model
};

struct RoomInstanceRecord {
    int32_t x = 0, y = 0, object = -1, id = 0, code = -1;
    float x_scale = 1, y_scale = 1;
    uint32_t colour = 0;  // alpha in the top byte
    float angle = 0;
    int32_t pre_create_code = -1;
    // Code-table entries of the two codes (code_table_add at load; -1 none).
    int32_t code_entry = -1, pre_create_entry = -1;
};

struct RoomTileRecord {
    int32_t x = 0, y = 0, background = -1, left = 0, top = 0, width = 0, height = 0, depth = 0, id = 0;
    float x_scale = 1, y_scale = 1;
    uint32_t colour = 0;
};

// A tile of a room in play.
struct CTile {
    float x = 0, y = 0;
    int32_t background = -1;
    int32_t left = 0, top = 0, width = 0, height = 0;
    float depth = 0;
    int32_t id = 0;
    float xscale = 1, yscale = 1;
    uint32_t blend = 0xFFFFFF;
    float alpha = 1;
    bool visible = true;
};

// A background of a room in play.
struct CRoomBackground {
    bool visible = false, foreground = false;
    int32_t index = -1;
    float x = 0, y = 0;
    bool htiled = true, vtiled = true;
    float hspeed = 0, vspeed = 0, xscale = 1, yscale = 1;
    uint32_t blend = 0xFFFFFF;
    float alpha = 1;
};

// A view of a room in play.
struct CRoomView {
    bool visible = false;
    float xview = 0, yview = 0, wview = 640, hview = 480;
    int32_t xport = 0, yport = 0, wport = 640, hport = 480;
    float angle = 0;
    int32_t hborder = 32, vborder = 32, hspeed = -1, vspeed = -1;
    int32_t object = -1;  // instance id or object index followed; -1 none
    int32_t surface_id = -1, camera = -1;
};

class CRoom : public RoomInPlay {
public:
    std::string caption;
    uint32_t colour = 0xC0C0C0;
    bool show_colour = true;
    int32_t code = -1;
    std::string code_text;  // kept for room_set_code; the code object is what runs
    uint32_t flags = 0;     // 1 views enabled, 2 clear views, 4 do not clear the display
    bool physics = false;
    float gravity_x = 0, gravity_y = 0;
    float pixels_to_metres = 0;
    std::vector<RoomBackgroundRecord> backgrounds;
    std::vector<RoomViewRecord> views;
    std::vector<RoomInstanceRecord> instances;
    std::vector<RoomTileRecord> tiles;
    std::string name;
    // Shared by the resource, its rooms in play and its copies.
    std::shared_ptr<CCode> creation_code;
    std::vector<int32_t> creation_order;
    std::vector<CRoomBackground> background_state;  // 8 in a room in play
    std::vector<CRoomView> view_state;              // 8 in a room in play
    std::vector<CTile> tile_table;
    int32_t last_found_tile = -1;
    bool made_at_runtime = false;
    RoomLayers layers;  // rooms of the layer room model

    CRoom();
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    static std::unique_ptr<CRoom> Load(ChunkReader& reader, uint32_t offset);

    // Becomes a room in play built from the source: its settings and, with create_instances, its
    // placed instances (no events) and tiles; then copies of the source's live instances.
    void assign(const CRoom& source, bool create_instances);
    // Deletes every instance of the active and then the deactivated list (id map entries too).
    void delete_instances();
    // A new instance with the next id, in the active list and the id map; no event is performed.
    CInstance* create_instance(float x, float y, int32_t object);
    // In the layer model the new instance goes onto a layer unless asked not to.
    CInstance* create_instance_at_depth(float x, float y, float depth, int32_t object, bool place = true);
    // Takes the instance out of the id map and its list, and deletes it.
    void remove_instance(CInstance* instance);
    // Clean Up for every persistent instance of the active list.
    void cleanup_persistent();
    void scroll_backgrounds();

    // Records of a room resource, for the next time it is entered: a placed instance with the
    // next id (returned) and no codes; a tile with the next tile id (returned); no tiles.
    int32_t add_instance_record(float x, float y, int32_t object);
    int32_t add_tile_record(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height,
                            float x, float y, int32_t depth, float xscale, float yscale, uint32_t colour);
    void clear_tile_records();

    // The tile table.
    int32_t add_tile(const CTile& tile);
    void delete_tile(int32_t index);
    int32_t find_tile(int32_t id);
    void sort_tiles();
    void hide_tile_layer(float depth);
    void show_tile_layer(float depth);
    void shift_tile_layer(float depth, float dx, float dy);
    void set_tile_layer_depth(float depth, float new_depth);
    int32_t find_tile_at(float depth, float x, float y) const;
    void delete_tile_layer(float depth);
    void delete_tile_layer_at(float depth, float x, float y);
};

// The room being played, or null: room_in_play() as the room it is.
class RunRoomRef {
public:
    RunRoomRef& operator=(CRoom* room) {
        room_in_play_set(room);
        return *this;
    }
    operator CRoom*() const { return static_cast<CRoom*>(room_in_play()); }
    CRoom* operator->() const { return static_cast<CRoom*>(room_in_play()); }
    CRoom& operator*() const { return *static_cast<CRoom*>(room_in_play()); }
};
inline RunRoomRef Run_Room;
