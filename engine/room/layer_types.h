/*
 * Holds a room's layers as doubly linked lists: RoomLayers links CRoomLayer records from the
 * smallest depth up, and each layer links its CLayerElement objects, whose kind tells which
 * derived struct they are. An element also points back at its layer, so the links, the back
 * pointer and the id maps beside the lists have to change together. RoomLayers frees what it
 * holds, while LayerGlobals carries counters and settings that belong to no single room.
 */
#pragma once
// The layers of a room and their elements, the room's layer lists and the layer counters.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/slot_map.h"
#include "engine/object/instance_store.h"

class CInstance;
class CRoom;
struct CRoomLayer;

// Code tests the kind and then uses static_cast, so each value must stay paired with the struct
// whose constructor passes it.
enum LayerElementKind : int32_t {
    kLayerBackground = 1,
    kLayerInstance = 2,
    kLayerSprite = 4,
    kLayerTilemap = 5,
    kLayerParticle = 6,
    kLayerTile = 7,
};

struct BackgroundElementData {
    bool visible = true, foreground = false;
    int32_t sprite = -1;
    bool htiled = false, vtiled = false;
    float xscale = 1, yscale = 1;
    bool stretch = false;
    uint32_t blend = 0xFFFFFFFF;
    float alpha = 1, image_index = 0, image_speed = 1;
    int32_t speed_type = 0;  // 1 frames per game frame, else frames per second
};

// Base of the element kinds. The links live in the element itself, so it can be in one list at a
// time, and copying is disabled because a copy would carry the links of the original. The virtual
// destructor lets an element be deleted through this type.
struct CLayerElement {
    int32_t kind;
    int32_t id = -1;
    bool runtime_ready = false;
    bool named = false;
    std::string name;
    CRoomLayer* layer = nullptr;
    CLayerElement* next = nullptr;
    CLayerElement* prev = nullptr;

    explicit CLayerElement(int32_t k) : kind(k) {}
    virtual ~CLayerElement() = default;
    CLayerElement(const CLayerElement&) = delete;
    CLayerElement& operator=(const CLayerElement&) = delete;
    // The flag is kept apart from the text, so an element with an empty name can be told from one
    // without a name.
    void set_name(const std::string& text, bool present) {
        name = text;
        named = present;
    }
};

struct CBackgroundElement : CLayerElement {
    // May be null; room_update_layers skips the element then.
    std::unique_ptr<BackgroundElementData> data;
    CBackgroundElement() : CLayerElement(kLayerBackground) {}
};

struct CInstanceElement : CLayerElement {
    int32_t instance_id = -1;
    InstanceHandle bound;  // none while unbound
    CInstanceElement() : CLayerElement(kLayerInstance) {}
    // The bound instance; null while unbound or once the instance is gone.
    CInstance* instance() const { return InstanceStore::resolve(bound); }
};

struct CSpriteElement : CLayerElement {
    int32_t sprite = -1;
    float image_index = 0, image_speed = 1;
    int32_t speed_type = 0;
    float xscale = 1, yscale = 1, angle = 0;
    uint32_t blend = 0xFFFFFFFF;
    float alpha = 1, x = 0, y = 0;
    CSpriteElement() : CLayerElement(kLayerSprite) {}
};

struct CTilemapElement : CLayerElement {
    int32_t tileset = -1;
    float x = 0, y = 0;
    int32_t width = 0, height = 0;
    // Position in the tileset's animation, with a fractional part that carries over between
    // updates.
    float frame = 0;
    std::vector<uint32_t> cells;  // row by row; empty for a 0 x 0 map
    // ANDed with the global mask and the index bits when a tile index is checked; the default
    // drops bit 31 alone.
    uint32_t mask = 0x7FFFFFFF;
    CTilemapElement() : CLayerElement(kLayerTilemap) {}
};

struct CParticleElement : CLayerElement {
    int32_t system = -1;
    CParticleElement() : CLayerElement(kLayerParticle) {}
};

struct CTileElement : CLayerElement {
    bool visible = true;
    int32_t sprite = -1;
    float x = 0, y = 0;
    int32_t width = 0, height = 0;
    float xscale = 1, yscale = 1;
    float extra = 0;  // carried by copies, read by nothing
    uint32_t blend = 0xFFFFFFFF;
    float alpha = 1;
    int32_t left = 0, top = 0;
    CTileElement() : CLayerElement(kLayerTile) {}
};

struct CRoomLayer {
    int32_t id = -1;
    int32_t depth = 0;
    // The offset is added to a tilemap's own position, and the speeds are added to it on each
    // update.
    float x = 0, y = 0, hspeed = 0, vspeed = 0;
    bool visible = true;
    bool dynamic = false;
    bool named = false;
    std::string name;
    int32_t begin_script = -1, end_script = -1, shader = -1;
    CLayerElement* first = nullptr;
    CLayerElement* last = nullptr;
    int32_t count = 0;
    CRoomLayer* next = nullptr;
    CRoomLayer* prev = nullptr;
};

// The layers of one room record, with their maps. Frees every layer and element it holds.
struct RoomLayers {
    CRoomLayer* first = nullptr;  // smallest depth
    CRoomLayer* last = nullptr;
    int32_t count = 0;
    // The maps hold plain pointers to objects that the lists own, so an entry must go before its
    // object is freed.
    SlotMapOf<int32_t, CRoomLayer*, SlotMapIntegerKey> by_id{128};
    SlotMapOf<int32_t, CLayerElement*, SlotMapIntegerKey> elements{128};
    SlotMapOf<int32_t, CInstanceElement*, SlotMapIntegerKey> instances{128};
    CLayerElement* last_found = nullptr;

    RoomLayers() = default;
    ~RoomLayers();
    // A copy would free the same layers and elements a second time.
    RoomLayers(const RoomLayers&) = delete;
    RoomLayers& operator=(const RoomLayers&) = delete;
};

// Process-wide layer state.
struct LayerGlobals {
    int32_t next_element_id = 0;
    int32_t layer_id_counter = 0;
    int32_t highest_data_layer_id = 0;
    int32_t target_room = -1;
    bool force_depth = false;
    int32_t forced_depth = 0;
    uint32_t global_tile_mask = 0x7FFFFFFF;
};
