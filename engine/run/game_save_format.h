#pragma once
// The saved-game format: the header globals, the global variables, the cameras, every room in play
// with its backgrounds, views, tiles and instances, the virtual keys, then the random generator.
// Reading fills a staging record and checks every count against the bytes that remain, so a
// damaged or foreign file is refused before anything of the running game changes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/code/script_value.h"
#include "engine/code/variable_list.h"
#include "engine/io/virtual_keys.h"
#include "engine/object/instance.h"
#include "engine/room/camera.h"
#include "engine/room/room.h"

class IBuffer;

constexpr int32_t kGameSaveTag = 851;
constexpr int32_t kGameSaveRandomTag = 852;

struct SavedInstance {
    int32_t id = 0, object_index = 0, sprite_index = -1, mask_index = -1;
    bool deactivated = false, precise = false, visible = true, solid = false, persistent = false,
         marked = false;
    float image_index = 0, image_speed = 1, image_xscale = 1, image_yscale = 1, image_angle = 0,
          image_alpha = 1;
    uint32_t image_blend = 0xFFFFFF;
    float depth = 0;
    float x = 0, y = 0, xstart = 0, ystart = 0, xprevious = 0, yprevious = 0;
    float direction = 0, speed = 0, friction = 0, gravity_direction = 270, gravity = 0, hspeed = 0,
          vspeed = 0;
    int32_t bbox_left = 0, bbox_right = 0, bbox_top = 0, bbox_bottom = 0;
    std::array<int32_t, kInstanceAlarms> alarm{};
    int32_t path_index = -1;
    float path_position = 0, path_positionprevious = 0, path_speed = 0, path_scale = 1, path_orientation = 0;
    int32_t path_endaction = 0;
    float path_xstart = 0, path_ystart = 0;
    int32_t timeline_index = -1;
    float timeline_position_previous = 0, timeline_position = 0, timeline_speed = 1;
    bool timeline_running = false, timeline_loop = false, outside_room = false;
    int32_t layer_id = -1;
    std::unique_ptr<CVariableList> variables;  // only when the instance had one
    std::vector<ScriptValue> slots;
};

// A layer as saved: its own fields, then its background, tilemap, sprite and tile elements in the
// order they were written.
struct SavedLayer {
    CRoomLayer layer;
    std::vector<std::unique_ptr<CLayerElement>> elements;
};

struct SavedRoom {
    std::string caption, code_text;
    int32_t width = 0, height = 0, speed = 0;
    bool persistent = false, show_colour = false, views_enabled = false;
    uint32_t colour = 0;
    std::vector<CRoomBackground> backgrounds;
    std::vector<CRoomView> views;
    std::vector<CTile> tiles;
    std::vector<SavedLayer> layers;
    std::vector<SavedInstance> active, deactivated;
};

struct SavedGame {
    int32_t room = -1, pending_room = 0, transition_kind = 0;
    int32_t score = 0, lives = 0, cursor_sprite = -1, step_counter = 0;
    bool show_score = false, caption_set = false, show_lives = false, show_health = false,
         draw_enabled = true;
    double health = 0;
    std::string caption_score, caption_lives, caption_health;
    std::vector<ScriptValue> globals;
    std::vector<uint8_t> global_flags;
    std::vector<std::unique_ptr<CCamera>> cameras;
    int32_t last_instance_id = 0, last_tile_id = 0;
    std::vector<std::unique_ptr<SavedRoom>> rooms;  // null for an empty slot
    std::vector<VirtualKey> virtual_keys;
    bool has_random = false;
    std::array<uint32_t, 16> random_state{};
    int32_t random_index = 0;
    uint32_t random_seed = 0;
};

// The whole state into the buffer; false, with nothing written, when a room in play cannot be saved
// (a room with a physics world).
bool GameSave_Write(IBuffer* buffer);
// Parses a saved game from the buffer's position; null when the data is damaged, truncated or not
// a saved game of this game (another game id, another number of global variables).
std::unique_ptr<SavedGame> GameSave_Read(IBuffer* buffer);
// Replaces the running game's state with the parsed one.
void GameSave_Apply(SavedGame& saved);
