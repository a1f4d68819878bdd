/*
 * Turns the layer records of a room chunk into linked CRoomLayer objects, and copies and frees
 * such lists. room_build_layers_from_data reads the header that layers share, links the layer to
 * the room, and passes the same record offset to a reader picked by layer type. The readers check
 * a range before making elements from it and answer false with the reader failed, which stops the
 * build. Ids come from counters in g_room.layers that outlive a single room. Copying works on
 * finished lists and keeps the ids it finds.
 */
#include "engine/room/layer_data.h"

#include <algorithm>
#include <string>

#include "engine/data/chunk_reader.h"
#include "engine/room/layer_model.h"
#include "engine/room/room.h"
#include "engine/room/room_state.h"

namespace {

// Nine four-byte fields, the last at byte 32, so data specific to the layer type starts at byte
// 36.
constexpr uint32_t kLayerHeader = 36;
constexpr uint32_t kBackgroundData = 40;  // bytes 36 to 75
// The record sizes cover the last field read: a tile's colour at byte 44 and a sprite's angle at
// byte 40, each four bytes long.
constexpr uint32_t kTileRecord = 48;
constexpr uint32_t kSpriteRecord = 44;

// Takes the top byte as a unit value: 0x80FFFFFF gives 128 / 255, about 0.502. The low 24 bits are
// read separately as the blend colour.
float Alpha(uint32_t colour) {
    return float(colour >> 24) / 255.0f;
}

// Whether count items of the size fit the chunk from the offset (the reader is not failed).
bool Fits(const ChunkReader& r, size_t offset, uint64_t count, size_t size) {
    // The offset is tested first so that the subtraction cannot go below zero. Dividing the space
    // left, instead of multiplying the count, avoids overflow: with 10 bytes left and size 4, a
    // count of 2 fits and 3 does not.
    return offset >= r.Start() && offset <= r.End() && count <= (r.End() - offset) / size;
}

// Fails the reader with a message about the layer.
bool Refuse(ChunkReader& reader, int32_t layer, const std::string& what) {
    // The result is false in every case, so a caller can report and leave in one return statement.
    reader.Fail("layer " + std::to_string(layer) + ": " + what);
    return false;
}

bool ReadBackground(ChunkReader& r, CRoom* room, CRoomLayer* layer, uint32_t at) {
    if (!r.Span(at + kLayerHeader, kBackgroundData))
        return Refuse(r, layer->id, "background data outside the chunk");
    // Byte numbers count from the start of the layer record, not from the background data, so the
    // first one used is 36.
    const auto u = [&](uint32_t byte) { return r.U32(at + byte); };
    auto* e = new CBackgroundElement;
    auto d = std::make_unique<BackgroundElementData>();
    d->visible = u(36) != 0;
    d->foreground = u(40) != 0;
    d->sprite = int32_t(u(44));
    d->htiled = u(48) != 0;
    d->vtiled = u(52) != 0;
    d->stretch = u(56) != 0;
    d->blend = u(60) & 0xFFFFFF;
    d->alpha = Alpha(u(60));
    d->image_index = r.F32(at + 64);
    d->image_speed = r.F32(at + 68);
    d->speed_type = int32_t(u(72));
    e->data = std::move(d);
    // The record holds no name for the element, so it takes the layer's.
    e->set_name(layer->name, layer->named);
    layer_insert_element(room, layer, e, false);
    return true;
}

// The count stands at byte 36 and the instance ids follow from byte 40, four bytes each.
bool read_instances(ChunkReader& r, CRoom* room, CRoomLayer* layer, uint32_t at) {
    const int32_t n = r.I32(at + 36);
    // The sign is tested before the cast, as a negative count would turn into a huge unsigned one.
    if (n < 0 || !Fits(r, at + 40, uint64_t(n), 4))
        return Refuse(r, layer->id, "instance count does not fit the chunk");
    for (int32_t k = 0; k < n; ++k) {
        auto* e = new CInstanceElement;
        // Only the id is stored; no CInstance is looked up at this point.
        e->instance_id = r.I32(at + 40 + 4 * size_t(k));
        // The id is drawn from the shared counter before linking, so elements made here and in
        // other layers do not share one.
        e->id = g_room.layers.next_element_id++;
        layer_link_element(room, layer, e, false);
    }
    return true;
}

// The record offsets of a list at the offset (0: none), each with room for size bytes.
bool record_list(ChunkReader& r, int32_t layer, uint32_t list, size_t size, std::vector<uint32_t>& out) {
    // Emptied first, so a list offset of 0 succeeds with no records instead of leaving old ones.
    out.clear();
    if (list == 0) return true;
    out = r.PointerList(list);
    if (!r.Ok()) return Refuse(r, layer, "element list does not fit the chunk");
    // Checking the whole list here lets the caller read fixed offsets inside a record without a
    // range check per field.
    for (uint32_t record : out)
        if (!r.Record(record, size)) return Refuse(r, layer, "element record outside the chunk");
    return true;
}

bool read_assets(ChunkReader& r, CRoom* room, CRoomLayer* layer, uint32_t at) {
    if (!r.Span(at + kLayerHeader, 8)) return Refuse(r, layer->id, "asset lists outside the chunk");
    std::vector<uint32_t> tiles, sprites;
    // Both lists are checked before the first element is made, so a bad sprite list also keeps the
    // tiles from being added. The sprite list is not looked at when the tile list is refused.
    if (!record_list(r, layer->id, r.U32(at + 36), kTileRecord, tiles) ||
        !record_list(r, layer->id, r.U32(at + 40), kSpriteRecord, sprites))
        return false;
    // Positions are stored as integers and widened to float. Bytes 28 to 35 of the record are not
    // read.
    for (uint32_t t : tiles) {
        auto* e = new CTileElement;
        e->x = float(r.I32(t));
        e->y = float(r.I32(t + 4));
        e->sprite = r.I32(t + 8);
        e->left = r.I32(t + 12);
        e->top = r.I32(t + 16);
        e->width = r.I32(t + 20);
        e->height = r.I32(t + 24);
        e->xscale = r.F32(t + 36);
        e->yscale = r.F32(t + 40);
        e->blend = r.U32(t + 44) & 0xFFFFFF;
        e->alpha = Alpha(r.U32(t + 44));
        layer_insert_element(room, layer, e, false);
    }
    for (uint32_t s : sprites) {
        auto* e = new CSpriteElement;
        bool named = false;
        const std::string name = r.Text(s, &named);
        if (!r.Ok()) return false;
        e->set_name(name, named);
        e->sprite = r.I32(s + 4);
        e->x = float(r.I32(s + 8));
        e->y = float(r.I32(s + 12));
        e->xscale = r.F32(s + 16);
        e->yscale = r.F32(s + 20);
        e->blend = r.U32(s + 24) & 0xFFFFFF;
        e->alpha = Alpha(r.U32(s + 24));
        e->image_speed = r.F32(s + 28);
        e->speed_type = r.I32(s + 32);
        e->image_index = r.F32(s + 36);
        e->angle = r.F32(s + 40);
        e->id = g_room.layers.next_element_id++;
        layer_link_element(room, layer, e, false);
    }
    return true;
}

// The tile set is at byte 36, the width at 40, the height at 44, and the cells follow from 48, row
// by row.
bool read_tilemap(ChunkReader& r, CRoom* room, CRoomLayer* layer, uint32_t at) {
    if (!r.Span(at + kLayerHeader, 12)) return Refuse(r, layer->id, "tilemap outside the chunk");
    const int32_t width = r.I32(at + 40), height = r.I32(at + 44);
    if (width < 0 || height < 0) return Refuse(r, layer->id, "tilemap has a negative size");
    // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass the size check.
    const uint64_t cells = uint64_t(width) * uint64_t(height);
    // This must precede the resize, so that a wrong size is refused before memory is requested for
    // it.
    if (!Fits(r, at + 48, cells, 4)) return Refuse(r, layer->id, "tilemap cells do not fit the chunk");
    auto* e = new CTilemapElement;
    e->tileset = r.I32(at + 36);
    e->width = width;
    e->height = height;
    e->cells.resize(size_t(cells));
    for (size_t k = 0; k < e->cells.size(); ++k) e->cells[k] = r.U32(at + 48 + 4 * k);
    e->set_name(layer->name, layer->named);
    layer_insert_element(room, layer, e, false);
    return true;
}

}  // namespace

// A null room or a list offset of 0 counts as success with nothing built. On failure the layers
// linked so far stay in the room, for the caller to free with it.
bool room_build_layers_from_data(ChunkReader& r, CRoom* room, uint32_t list) {
    if (room == nullptr || list == 0) return true;
    const std::vector<uint32_t> offsets = r.PointerList(list);
    if (!r.Ok()) {
        r.Fail("the layer list does not fit the chunk");
        return false;
    }
    for (size_t n = 0; n < offsets.size(); ++n) {
        const uint32_t at = offsets[n];
        // Empty slots are passed over without an error but still counted, so the number in the
        // message below is the position in the list.
        if (at == 0) continue;
        if (!r.Span(at, kLayerHeader)) {
            r.Fail("layer record " + std::to_string(n) + " lies outside the chunk");
            return false;
        }
        auto* layer = new CRoomLayer;
        layer->name = r.Text(at, &layer->named);
        layer->id = r.I32(at + 4);
        // Used only to choose the reader; the layer does not keep it.
        const int32_t type = r.I32(at + 8);
        layer->depth = r.I32(at + 12);
        layer->x = r.F32(at + 16);
        layer->y = r.F32(at + 20);
        layer->hspeed = r.F32(at + 24);
        layer->vspeed = r.F32(at + 28);
        layer->visible = r.U32(at + 32) != 0;
        // One test covers all the header reads above. It comes before the id lookup, so a failed
        // reader keeps its own message and is not reported as a duplicate. The layer is not linked
        // yet and can simply be deleted.
        if (!r.Ok() || room_find_layer_by_id(room, layer->id) != nullptr) {
            if (r.Ok()) r.Fail("layer id " + std::to_string(layer->id) + " appears twice in a room");
            delete layer;
            return false;
        }
        // Inserted first so that a refused element frees with the room.
        room_insert_layer(room, layer);
        // Taking the maximum means a room with lower ids does not pull the mark down.
        g_room.layers.highest_data_layer_id = std::max(g_room.layers.highest_data_layer_id, layer->id);
        bool ok = true;
        switch (type) {
            case 1:
                ok = ReadBackground(r, room, layer, at);
                break;
            case 2:
                ok = read_instances(r, room, layer, at);
                break;
            case 3:
                ok = read_assets(r, room, layer, at);
                break;
            case 4:
                ok = read_tilemap(r, room, layer, at);
                break;
            // A layer of another type is kept, without elements, and the build goes on.
            default:
                break;
        }
        if (!ok) return false;
    }
    return true;
}

namespace {

// Makes an unlinked copy with the source's id and name. Null means there is nothing to copy, for a
// background without data or an unknown kind, and the caller skips it.
CLayerElement* copy_element(const CLayerElement* s) {
    CLayerElement* out = nullptr;
    switch (s->kind) {
        case kLayerBackground: {
            const auto* b = static_cast<const CBackgroundElement*>(s);
            if (b->data == nullptr) return nullptr;
            auto* e = new CBackgroundElement;
            // The data block is duplicated, so changing one room's background leaves the other
            // alone.
            e->data = std::make_unique<BackgroundElementData>(*b->data);
            out = e;
            break;
        }
        case kLayerInstance: {
            auto* e = new CInstanceElement;
            e->instance_id = static_cast<const CInstanceElement*>(s)->instance_id;
            out = e;
            break;
        }
        case kLayerSprite: {
            const auto* p = static_cast<const CSpriteElement*>(s);
            auto* e = new CSpriteElement;
            e->sprite = p->sprite, e->image_index = p->image_index, e->image_speed = p->image_speed;
            e->speed_type = p->speed_type, e->xscale = p->xscale, e->yscale = p->yscale, e->angle = p->angle;
            e->blend = p->blend, e->alpha = p->alpha, e->x = p->x, e->y = p->y;
            out = e;
            break;
        }
        case kLayerTilemap: {
            const auto* t = static_cast<const CTilemapElement*>(s);
            auto* e = new CTilemapElement;
            e->tileset = t->tileset, e->x = t->x, e->y = t->y, e->width = t->width, e->height = t->height;
            e->frame = t->frame;
            e->cells = t->cells;
            out = e;
            break;
        }
        case kLayerParticle: {
            auto* e = new CParticleElement;
            // The copy refers to the same system as the source; no new one is created.
            e->system = static_cast<const CParticleElement*>(s)->system;
            out = e;
            break;
        }
        case kLayerTile: {
            const auto* t = static_cast<const CTileElement*>(s);
            auto* e = new CTileElement;
            e->visible = t->visible, e->sprite = t->sprite, e->x = t->x, e->y = t->y;
            e->width = t->width, e->height = t->height, e->xscale = t->xscale, e->yscale = t->yscale;
            e->extra = t->extra, e->blend = t->blend, e->alpha = t->alpha, e->left = t->left, e->top = t->top;
            out = e;
            break;
        }
        default:
            return nullptr;
    }
    // The id is carried over and not drawn from next_element_id, so lookups by id work alike in
    // either room.
    out->id = s->id;
    out->set_name(s->name, s->named);
    return out;
}

}  // namespace

void room_copy_layers(CRoom* destination, const CRoom* source) {
    // Copying a room onto itself has to stop here, as the next step would free the layers about to
    // be read.
    if (destination == nullptr || source == nullptr || destination == source) return;
    room_free_layers(destination);
    RoomLayers& d = destination->layers;
    for (const CRoomLayer* s = source->layers.first; s != nullptr; s = s->next) {
        auto* layer = new CRoomLayer;
        layer->id = s->id, layer->depth = s->depth, layer->x = s->x, layer->y = s->y;
        layer->hspeed = s->hspeed, layer->vspeed = s->vspeed, layer->visible = s->visible;
        layer->begin_script = s->begin_script, layer->end_script = s->end_script, layer->shader = s->shader;
        layer->name = s->name, layer->named = s->named;
        for (const CLayerElement* e = s->first; e != nullptr; e = e->next)
            if (CLayerElement* copy = copy_element(e)) layer_link_element(destination, layer, copy, false);
        // Appended at the tail by hand, which keeps the source's layer order. The links, count and
        // by_id must change together; in an empty list the layer becomes both first and last.
        layer->prev = d.last;
        if (d.last != nullptr)
            d.last->next = layer;
        else
            d.first = layer;
        d.last = layer;
        ++d.count;
        d.by_id.insert(layer->id, layer);
    }
}

void room_free_layers(CRoom* room) {
    if (room == nullptr) return;
    RoomLayers& r = room->layers;
    // The head is read again after each removal, so the loops end only because the two calls take
    // it off the list.
    while (r.first != nullptr) {
        CRoomLayer* layer = r.first;
        while (layer->first != nullptr) layer_delete_element(room, layer, layer->first, false);
        room_unlink_layer(room, layer);
    }
    // The lookup tables and the cached last_found go too, so that no later search can reach a
    // freed object.
    r.by_id.clear();
    r.elements.clear();
    r.instances.clear();
    r.last_found = nullptr;
}
