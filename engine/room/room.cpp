/*
 * Lets a sprite change reach the room in play by marking the bounding boxes of its instances
 * dirty, and gives the room classes their constructors and destructors.
 */
#include "engine/room/room.h"

#include "engine/code/code_object.h"
#include "engine/object/instance.h"
#include "engine/object/room_in_play.h"
#include "engine/physics/physics_world.h"
#include "engine/room/sprite_room_wiring.h"
#include "engine/sprite/sprite_room_hooks.h"

namespace {

void mark_instances_of_sprite(int32_t sprite) {
    if (room_in_play() == nullptr) return;
    // Deactivated instances count too, so none keeps an old box when activated again.
    for (InstanceList* list : {&room_in_play()->active, &room_in_play()->deactivated})
        for (CInstance* inst : *list)
            if (inst->sprite_index() == sprite) inst->mark_bbox_dirty();
}

}  // namespace

void sprite_room_hooks_install() {
    sprite_room_hooks().sprite_changed = mark_instances_of_sprite;
}

RoomInPlay::RoomInPlay() = default;

RoomInPlay::~RoomInPlay() = default;

CRoom::CRoom() = default;
CRoom::~CRoom() = default;
