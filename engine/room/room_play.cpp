// A room in play: built from its resource, its instances made and removed, activation applied.

#include <cmath>

#include "engine/background/background_table.h"
#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/code/code_object.h"
#include "engine/code/current_event.h"
#include "engine/data/game_header.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/object/spatial_index.h"
#include "engine/physics/physics_instance.h"
#include "engine/physics/physics_world.h"
#include "engine/room/camera.h"
#include "engine/room/layer_data.h"
#include "engine/room/layer_instances.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/room/room_table.h"

// Empties both instance lists without raising events. Instances are taken out of the objects'
// lists and the id map before they are deleted, so neither is left with a pointer to freed memory.
void CRoom::delete_instances() {
    // The objects' lists drop every instance of the room in one pass each, not one erase per
    // instance.
    bool any = false;
    for (InstanceList* list : {&active, &deactivated})
        for (CInstance* i : *list) any = i->off_object_lists = true;
    if (any)
        for (int32_t o = 0; o < Object_Count(); ++o)
            if (CObject* object = Object_Get(o)) InstanceStore::drop_off_list_instances(object);
    // Many of them leave the id map in one pass over it, before any is deleted.
    const bool one_pass = InstanceStore::unmap_pass_pays(active.count() + deactivated.count());
    if (one_pass) InstanceStore::unmap_off_list_instances();
    const MemBatch batch;
    for (InstanceList* list : {&active, &deactivated}) {
        for (CInstance* i : list->taking_next()) {
            // Needed when the single pass was not worth it: the id must go while the instance
            // still exists.
            if (!one_pass) InstanceStore::unmap_instance(i);
            delete i;
        }
        // The instances were deleted without being unlinked, so the list has to drop its stale
        // pointers.
        list->forget();
    }
}

// Makes this room a copy of source, which must be a different room because this one's instances
// are deleted first. With create_instances the instance and tile records become live instances and
// tiles, as when start_room enters a room. Instances source already holds are copied in either
// case.
void CRoom::assign(const CRoom& source, bool create_instances) {
    delete_instances();
    tile_table.clear();
    last_found_tile = -1;
    creation_order.clear();
    caption = source.caption;
    name = source.name;
    width = source.width;
    height = source.height;
    speed = source.speed;
    persistent = source.persistent;
    colour = source.colour;
    show_colour = source.show_colour;
    code_text = source.code_text;
    code = source.code;
    creation_code = source.creation_code;
    flags = source.flags;
    physics = source.physics;
    gravity_x = source.gravity_x;
    gravity_y = source.gravity_y;
    pixels_to_metres = source.pixels_to_metres;
    physics_world.reset();
    // A world in the source is copied. Otherwise a new one is made, if instances are wanted and
    // the room uses physics.
    if (source.physics_world != nullptr) {
        physics_world = std::make_unique<CPhysicsWorld>(*source.physics_world);
    } else if (create_instances && physics) {
        // In layer mode the step rate is the game's speed; otherwise it is the room's own.
        const int32_t rate = GameHeader().layer_mode ? int32_t(GameHeader().game_speed) : speed;
        physics_world = std::make_unique<CPhysicsWorld>(pixels_to_metres, rate);
        physics_world->set_gravity(gravity_x, gravity_y);
    }
    backgrounds = source.backgrounds;
    views = source.views;
    instances = source.instances;
    tiles = source.tiles;
    room_copy_layers(this, &source);
    // A source without background state, such as a freshly loaded resource, has it built from its
    // records. There are eight slots: missing records leave defaults and records past the eighth
    // are ignored.
    if (!source.background_state.empty()) {
        background_state = source.background_state;
    } else {
        background_state.assign(8, CRoomBackground{});
        for (size_t k = 0; k < source.backgrounds.size() && k < 8; ++k) {
            const RoomBackgroundRecord& r = source.backgrounds[k];
            CRoomBackground& b = background_state[k];
            b = {r.visible, r.foreground, r.background, r.x,       r.y,      r.tile_h, r.tile_v,
                 r.h_speed, r.v_speed,    r.x_scale,    r.y_scale, 0xFFFFFF, r.alpha};
            // A stretched background covers the room.
            if (const CBackground* image = r.stretch ? Background_Get(r.background) : nullptr) {
                // A room 1024 wide with an image 256 wide gets a scale of 4. An image of width 0
                // keeps the record's scale, which avoids a division by zero.
                if (image->get_width() > 0) b.xscale = float(width) / float(image->get_width());
                if (image->get_height() > 0) b.yscale = float(height) / float(image->get_height());
            }
        }
    }
    if (!source.view_state.empty()) {
        view_state = source.view_state;
    } else {
        view_state.assign(8, CRoomView{});
        for (size_t k = 0; k < source.views.size() && k < 8; ++k) {
            const RoomViewRecord& r = source.views[k];
            CRoomView& v = view_state[k];
            v.visible = r.visible;
            v.xview = r.x_view;
            v.yview = r.y_view;
            v.wview = r.w_view;
            v.hview = r.h_view;
            v.xport = r.x_port;
            v.yport = r.y_port;
            v.wport = r.w_port;
            v.hport = r.h_port;
            v.hborder = r.h_border;
            v.vborder = r.v_border;
            v.hspeed = r.h_speed;
            v.vspeed = r.v_speed;
            v.object = r.object;
            v.camera = r.camera;
        }
    }
    // In the layer model each view gets a camera of its own, copied from its source's.
    if (GameHeader().layer_mode)
        for (CRoomView& v : view_state) {
            // Without a copy, moving the camera in this room would also move the one the source
            // uses. If there is no camera to copy, the view gets -1.
            const CCamera* camera = camera_duplicate(v.camera);
            v.camera = camera != nullptr ? camera->id : -1;
        }
    if (create_instances) {
        creation_order.reserve(source.instances.size());
        for (const RoomInstanceRecord& record : source.instances) {
            // A record with a negative object index places nothing.
            if (record.object < 0) continue;
            auto* instance = new CInstance(float(record.x), float(record.y), record.id, record.object, true);
            instance->set_creation_code(code_get(record.code_entry));
            instance->set_precreate_code(code_get(record.pre_create_entry));
            instance->set_image_xscale(record.x_scale);
            instance->set_image_yscale(record.y_scale);
            // The colour word holds the alpha in its top byte and the blend colour below:
            // 0x80FF0000 gives blend 0xFF0000 and alpha 128 / 255, about 0.5.
            instance->set_image_blend(record.colour & 0xFFFFFF);
            instance->set_image_alpha(float(record.colour >> 24) / 255.0f);
            instance->set_image_angle(record.angle);
            ScopedEvent::set_object(record.object);
            active.insert_by_depth(instance);
            InstanceStore::map_id(instance->id, instance);
            rtree_add_instance(instance);
            physics_instance_build_body(instance, physics_world.get());
            // No creation event runs here. The ids are kept for run_creation_order, so that the
            // first create event can already find the instances placed after it.
            creation_order.push_back(instance->id);
        }
        tile_table.reserve(source.tiles.size());
        for (const RoomTileRecord& t : source.tiles)
            tile_table.push_back({float(t.x), float(t.y), t.background, t.left, t.top, t.width, t.height,
                                  float(t.depth), t.id, t.x_scale, t.y_scale, t.colour & 0xFFFFFF,
                                  float(t.colour >> 24) / 255.0f, true});
    }
    for (CInstance* i : source.active) {
        auto* copy = new CInstance(i->x(), i->y(), i->id, i->object_index, false);
        copy->assign(*i, true);
        active.insert_by_depth(copy);
        InstanceStore::map_id(copy->id, copy);
        rtree_add_instance(copy);
        physics_instance_build_body(copy, physics_world.get());
    }
    // Deactivated instances can be found by id, but they are not put in the spatial index and get
    // no physics body.
    for (CInstance* i : source.deactivated) {
        auto* copy = new CInstance(i->x(), i->y(), i->id, i->object_index, false);
        copy->assign(*i, false);
        deactivated.append(copy);
        InstanceStore::map_id(copy->id, copy);
    }
}

// Makes an instance with a fresh id and enters it in the depth list, id map, spatial index, a
// layer and the physics world. It raises no create event itself. The room owns the result.
CInstance* CRoom::create_instance(float x, float y, int32_t object) {
    auto* instance = new CInstance(x, y, Room_NextInstanceId(), object, true);
    active.insert_by_depth(instance);
    InstanceStore::map_id(instance->id, instance);
    rtree_add_instance(instance);
    layer_place_instance(this, instance);
    physics_instance_build_body(instance, physics_world.get());
    return instance;
}

CInstance* CRoom::create_instance_at_depth(float x, float y, float depth, int32_t object, bool place) {
    auto* instance = new CInstance(x, y, Room_NextInstanceId(), object, true);
    // The depth must be set before the insertion, which places the instance by it.
    instance->set_depth(depth);
    active.insert_by_depth(instance);
    InstanceStore::map_id(instance->id, instance);
    rtree_add_instance(instance);
    // With place false this call puts the instance on no layer.
    if (place) layer_place_instance(this, instance);
    physics_instance_build_body(instance, physics_world.get());
    return instance;
}

// Takes the instance off its layer, out of the id map and out of its list, then deletes it. Its
// deactivated flag chooses the list and so must agree with the one it is in.
void CRoom::remove_instance(CInstance* instance) {
    layer_remove_instance(this, instance);
    InstanceStore::unmap_instance(instance);
    (instance->deactivated() ? deactivated : active).unlink(instance);
    delete instance;
}

// Raises the clean-up event for the persistent instances in the active list. It deletes nothing;
// end_room purges afterwards.
void CRoom::cleanup_persistent() {
    for (CInstance* i : active.taking_next()) {
        if (i->persistent) perform_event_on_instance(i, i, EV_CLEANUP, 0);
    }
}

// Moves each background by its speed once per call: x 10 with hspeed -2 becomes 8. Positions are
// not wrapped here.
void CRoom::scroll_backgrounds() {
    for (CRoomBackground& b : background_state) {
        b.x += b.hspeed;
        b.y += b.vspeed;
    }
}

// Adds to the records, not to the live instances, so the new instance appears in rooms built from
// this one later. Positions lose their fraction toward zero: 12.9 becomes 12 and -3.7 becomes -3.
int32_t CRoom::add_instance_record(float x, float y, int32_t object) {
    RoomInstanceRecord record;
    record.x = int32_t(x);
    record.y = int32_t(y);
    record.object = object;
    record.id = Room_NextInstanceId();
    // Opaque white, which assign reads as blend 0xFFFFFF and alpha 1.
    record.colour = 0xFFFFFFFF;
    instances.push_back(record);
    return record.id;
}

int32_t CRoom::add_tile_record(int32_t background, int32_t left, int32_t top, int32_t width_, int32_t height_,
                               float x, float y, int32_t depth, float xscale, float yscale,
                               uint32_t colour_) {
    // The new tile reaches the tile table when assign next builds a room from these records.
    RoomTileRecord record{int32_t(x), int32_t(y), background,        left,   top,    width_,
                          height_,    depth,      Room_NextTileId(), xscale, yscale, colour_};
    tiles.push_back(record);
    return record.id;
}

void CRoom::clear_tile_records() {
    // Tile tables of rooms already built are not touched.
    tiles.clear();
}
