#include "engine/path/path.h"

#include "engine/runner/chunk_reader.h"

std::unique_ptr<CPath> CPath::Load(ChunkReader& reader, uint32_t offset) {
    auto path = std::make_unique<CPath>();
    path->kind = reader.I32(offset + 4);
    path->closed = reader.U32(offset + 8) != 0;
    path->precision = reader.I32(offset + 12);
    const uint32_t count = reader.U32(offset + 16);
    if (!reader.Array(offset + 20, count, 12)) return nullptr;
    path->points.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = offset + 20 + 12 * size_t(i);
        path->points[i] = {reader.F32(at), reader.F32(at + 4), reader.F32(at + 8)};
    }
    return path;
}
