#include "engine/object/object.h"

#include "engine/runner/action_list.h"
#include "engine/runner/chunk_reader.h"

bool CObject::Load(ChunkReader& reader, uint32_t offset, int headerVersion) {
    name = reader.Text(offset);
    sprite = reader.I32(offset + 4);
    visible = reader.U32(offset + 8) != 0;
    solid = reader.U32(offset + 12) != 0;
    depth = reader.I32(offset + 16);
    persistent = reader.U32(offset + 20) != 0;
    parentIndex = reader.I32(offset + 24);
    mask = reader.I32(offset + 28);
    size_t at = offset + 32;
    if (headerVersion >= 6) {
        physics.enabled = reader.U32(at) != 0;
        physics.sensor = reader.U32(at + 4) != 0;
        physics.shape = reader.I32(at + 8);
        physics.density = reader.F32(at + 12);
        physics.restitution = reader.F32(at + 16);
        physics.group = reader.I32(at + 20);
        physics.linearDamping = reader.F32(at + 24);
        physics.angularDamping = reader.F32(at + 28);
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
            event.codes = ReadActionCodes(reader, eventAt + 4);
            events[type].push_back(std::move(event));
        }
    }
    return reader.Ok();
}
