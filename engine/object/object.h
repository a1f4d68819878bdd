#pragma once
// An object resource as the OBJT chunk gives it: its properties, physics settings and, per event
// type, the events with the code indices of their actions; and the lists of its instances.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/code/event_handler.h"
#include "engine/object/frame_fields.h"
#include "engine/object/instance_places.h"

class ChunkReader;
class CInstance;

struct ObjectEventRecord {
    int32_t subtype = 0;
    std::vector<int32_t> codes;
};

struct ObjectPhysicsRecord {
    bool enabled = false, sensor = false;
    int32_t shape = 0;
    float density = 0, restitution = 0;
    int32_t group = 0;
    float linear_damping = 0, angular_damping = 0, friction = 0;
    bool awake = false, kinematic = false;
    std::vector<std::pair<float, float>> vertices;
};

constexpr int kObjectEventTypes = 15;
// Subtypes other than collisions are key codes or small event numbers. A collision subtype names
// an object; one past the object table is kept (it never fires) up to a small bound.
constexpr int32_t kMaxEventSubtype = 256;
constexpr int32_t kMaxCollisionSubtype = 1024;
// A sprite word with bits 28 to 30 clear carries a mark in bit 31; the objects table collects it.
constexpr uint32_t kSpriteWordMarkBit = 0x80000000u, kSpriteWordMarkGuard = 0x70000000u;

// Object flag bits.
constexpr uint32_t OBJECT_SOLID = 1, OBJECT_VISIBLE = 2, OBJECT_PERSISTENT = 4, OBJECT_COLLISIONS = 8,
                   OBJECT_COLLISIONS_ENABLED = 16;

// A handler the dispatch found for an object's event and subtype, where and under which subtype,
// as the handlers stood at `version`.
struct FoundHandler {
    CEvent* event = nullptr;
    int32_t type = -1, subtype = -1;
    int32_t found_in = -1, found_subtype = -1;
    uint64_t version = ~uint64_t(0);
};

class CObject {
public:
    explicit CObject(int32_t index) : index(index) {}
    ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    int32_t index;
    std::string name;
    int32_t sprite = -1;
    bool visible = true, solid = false;
    int32_t depth = 0;
    bool persistent = false;
    int32_t parent_index = -100;  // none unless 0 to 99999
    CObject* parent = nullptr;    // set by Object_LinkParents
    int32_t mask = -1;
    ObjectPhysicsRecord physics;
    uint32_t flags = OBJECT_VISIBLE | OBJECT_COLLISIONS_ENABLED;  // bit 3 set by object_lists_build
    std::array<std::vector<ObjectEventRecord>, kObjectEventTypes> events;
    // Per event type the handlers by subtype; a slot may be null.
    std::array<std::vector<CEvent*>, kObjectEventTypes> event_table;
    // The dispatch's last searches from the object, by a hash of the event and subtype.
    std::array<FoundHandler, 8> found_handlers;
    // The alarms' clocks its instance list runs by (frame_fields.h), and whether an alarm's pass
    // walks its list (it has an alarm's handler, its own or inherited: object_lists_build). The
    // clocks of an object no alarm's pass walks never step, so its instances keep none: their
    // counts stand still as they would by those clocks, and their pages of the clocks' fields stay
    // unbacked.
    AlarmClocks alarm_clocks;
    bool alarms_walked = false;

    // Fills the object from its record; headerVersion decides the physics fields. A negative event
    // subtype, or one beyond its bound (a collision: the larger of objectCount and
    // kMaxCollisionSubtype; any other: kMaxEventSubtype), fails the reader.
    bool Load(ChunkReader& reader, uint32_t offset, int headerVersion, int32_t objectCount);
    // Compiled code needs no preparation.
    bool PrepareEvents() { return true; }

    // Gives (type, subtype) a handler running the code index (the event record's first action).
    void add_event(int32_t type, int32_t subtype, int32_t code_index);
    // The object's own handler with code, or null; a bad type or subtype is a fatal error.
    CEvent* get_event(int32_t type, int32_t subtype) const;
    // The handler of the object or its nearest ancestor, or null.
    CEvent* find_event(int32_t type, int32_t subtype) const;
    bool has_event(int32_t type, int32_t subtype) const { return find_event(type, subtype) != nullptr; }
    // True when the index names the parent, grandparent and so on.
    bool has_ancestor(int32_t object_index) const;
    // Stores the parent index and, for 0 to 999999, links the parent object (null when missing).
    void set_parent_index(int32_t index);

private:
    // Instances in the order they joined: the object's own, and its own plus its descendants';
    // kept by the instance store. Until a descendant's instance joins the second, the first
    // stands for it, and the second is empty.
    friend class InstanceStore;
    InstancePlaces own_instances_;
    InstancePlaces all_instances_;
    bool tree_apart_ = false;
};
