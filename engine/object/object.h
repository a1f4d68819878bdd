#pragma once
// An object resource as the OBJT chunk gives it: its properties, physics settings and, per event
// type, the events with the code indices of their actions.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ChunkReader;

struct ObjectEventRecord {
    int32_t subtype = 0;
    std::vector<int32_t> codes;
};

struct ObjectPhysicsRecord {
    bool enabled = false, sensor = false;
    int32_t shape = 0;
    float density = 0, restitution = 0;
    int32_t group = 0;
    float linearDamping = 0, angularDamping = 0, friction = 0;
    bool awake = false, kinematic = false;
    std::vector<std::pair<float, float>> vertices;
};

constexpr int kObjectEventTypes = 15;

class CObject {
public:
    explicit CObject(int32_t index) : index(index) {}

    int32_t index;
    std::string name;
    int32_t sprite = -1;
    bool visible = true, solid = false;
    int32_t depth = 0;
    bool persistent = false;
    int32_t parentIndex = -100;
    CObject* parent = nullptr;
    int32_t mask = -1;
    ObjectPhysicsRecord physics;
    std::array<std::vector<ObjectEventRecord>, kObjectEventTypes> events;

    // Fills the object from its record; headerVersion decides the physics fields.
    bool Load(ChunkReader& reader, uint32_t offset, int headerVersion);
    // Event preparation belongs to the event tables; nothing to prepare for compiled code.
    bool PrepareEvents() { return true; }
};
