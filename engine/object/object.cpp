/*
 * Turns an object's record into a CObject and answers which handler an event reaches. Load reads
 * the properties, then the physics fields the version has, then the events, passing each accepted
 * one to add_event, which fills the table that get_event reads. find_event and has_ancestor climb
 * the parent pointers, so they see inheritance only once set_parent_index or the linking of
 * parents has set those.
 */
#include "engine/object/object.h"

#include <algorithm>
#include <string>

#include "engine/code/code_object.h"
#include "engine/code/error_channel.h"
#include "engine/data/action_list.h"
#include "engine/data/chunk_reader.h"
#include "engine/object/event_types.h"
#include "engine/object/instance.h"
#include "engine/object/object_table.h"

bool CObject::Load(ChunkReader& reader, uint32_t offset, int headerVersion, int32_t objectCount) {
    name = reader.Text(offset);
    flags = OBJECT_VISIBLE | OBJECT_COLLISIONS_ENABLED;
    uint32_t spriteWord = reader.U32(offset + 4);
    // The mark counts only with bits 28 to 30 clear: 0x80000005 marks the table and leaves sprite
    // 5, while 0xFFFFFFFF has those bits set and stays -1, no sprite.
    if ((spriteWord & kSpriteWordMarkGuard) == 0 && (spriteWord & kSpriteWordMarkBit) != 0) {
        spriteWord &= ~kSpriteWordMarkBit;
        Object_SetTableMark();
    }
    sprite = int32_t(spriteWord);
    visible = reader.U32(offset + 8) != 0;
    solid = reader.U32(offset + 12) != 0;
    depth = reader.I32(offset + 16);
    persistent = reader.U32(offset + 20) != 0;
    flags = (solid ? OBJECT_SOLID : 0) | (visible ? OBJECT_VISIBLE : 0) |
            (persistent ? OBJECT_PERSISTENT : 0) | OBJECT_COLLISIONS_ENABLED;
    parent_index = reader.I32(offset + 24);
    mask = reader.I32(offset + 28);
    size_t at = offset + 32;
    // The event lists start where the physics fields end: at offset + 32 before version 6, at
    // offset + 68 plus 8 bytes a vertex for 6 to 8, and 12 bytes later from 9 on.
    if (headerVersion >= 6) {
        physics.enabled = reader.U32(at) != 0;
        physics.sensor = reader.U32(at + 4) != 0;
        physics.shape = reader.I32(at + 8);
        physics.density = reader.F32(at + 12);
        physics.restitution = reader.F32(at + 16);
        physics.group = reader.I32(at + 20);
        physics.linear_damping = reader.F32(at + 24);
        physics.angular_damping = reader.F32(at + 28);
        const uint32_t vertices = reader.U32(at + 32);
        at += 36;
        if (headerVersion >= 9) {
            physics.friction = reader.F32(at);
            physics.awake = reader.U32(at + 4) != 0;
            physics.kinematic = reader.U32(at + 8) != 0;
            at += 12;
        }
        if (!reader.Array(at, vertices, 8)) return false;
        for (uint32_t i = 0; i < vertices; ++i)
            physics.vertices.emplace_back(reader.F32(at + 8 * i), reader.F32(at + 8 * i + 4));
        at += 8 * size_t(vertices);
    }
    const std::vector<uint32_t> typeLists = reader.PointerList(at);
    for (size_t type = 0; type < typeLists.size() && type < size_t(kObjectEventTypes); ++type) {
        for (uint32_t eventAt : reader.PointerList(typeLists[type])) {
            if (!reader.Record(eventAt, 8)) return false;
            ObjectEventRecord event;
            event.subtype = reader.I32(eventAt);
            // The subtype becomes an index that add_event grows a vector to, so it is bounded
            // first. With 300 objects a collision subtype may reach 1023, with 2000 objects 1999.
            const int32_t limit =
                type == size_t(EV_COLLISION) ? std::max(objectCount, kMaxCollisionSubtype) : kMaxEventSubtype;
            if (event.subtype < 0 || event.subtype >= limit) {
                reader.Fail("object " + std::to_string(index) + ": event " + std::to_string(type) +
                            " has subtype " + std::to_string(event.subtype) + ", outside 0 to " +
                            std::to_string(limit - 1));
                return false;
            }
            event.codes = read_action_codes(reader, eventAt + 4);
            // Must come before the move below, which empties event.codes. Only the first code gets
            // a handler; an event without codes passes -1.
            add_event(int32_t(type), event.subtype, event.codes.empty() ? -1 : event.codes.front());
            events[type].push_back(std::move(event));
        }
    }
    return reader.Ok();
}

// The event table owns its handlers; found_handlers only points at them.
CObject::~CObject() {
    for (auto& list : event_table)
        for (CEvent* event : list) delete event;
}

// Adding to a taken slot reloads the same CEvent, so pointers to it stay valid.
void CObject::add_event(int32_t type, int32_t subtype, int32_t code_index) {
    if (type < 0 || type >= kObjectEventTypes || subtype < 0) return;
    std::vector<CEvent*>& list = event_table[size_t(type)];
    if (size_t(subtype) >= list.size()) list.resize(size_t(subtype) + 1, nullptr);
    CEvent*& slot = list[size_t(subtype)];
    if (slot == nullptr) slot = new CEvent;
    slot->load_code(code_index);
}

CEvent* CObject::get_event(int32_t type, int32_t subtype) const {
    if (subtype < 0 || type < 0 || type >= kObjectEventTypes) {
        runtime_error("Invalid event argument");
        return nullptr;
    }
    const std::vector<CEvent*>& list = event_table[size_t(type)];
    if (size_t(subtype) >= list.size()) return nullptr;
    CEvent* event = list[size_t(subtype)];
    // A handler without code counts as absent, which lets find_event go on to the parent.
    return event != nullptr && event->code != nullptr ? event : nullptr;
}

CEvent* CObject::find_event(int32_t type, int32_t subtype) const {
    int32_t steps = 0;
    // The step count ends the climb even if the parents form a loop.
    for (const CObject* o = this; o != nullptr && steps <= Object_Count(); o = o->parent, ++steps)
        if (CEvent* event = o->get_event(type, subtype)) return event;
    return nullptr;
}

// Touches no instance lists: once instances exist, InstanceStore::leave_ancestors belongs before
// the change and join_ancestors after it.
void CObject::set_parent_index(int32_t index) {
    parent_index = index;
    parent = index >= 0 && index < 1000000 ? Object_Get(index) : nullptr;
}

bool CObject::has_ancestor(int32_t object_index) const {
    int32_t steps = 0;
    // Starts at the parent, so an object is not its own ancestor unless its parents loop back to
    // it.
    for (const CObject* o = parent; o != nullptr && steps <= Object_Count(); o = o->parent, ++steps)
        if (o->index == object_index) return true;
    return false;
}
