#pragma once
// The square grid that particle neighbour searches sort particles into: a cell per coordinate and
// one sortable key per cell (rows, then columns, negative cells first). Also the key of an
// unordered pair of particle indices.

#include <algorithm>
#include <cmath>
#include <cstdint>

inline uint32_t particle_grid_biased(int32_t v) {
    return uint32_t(v) ^ 0x80000000u;
}

// The grid cell of a coordinate; a coordinate outside the grid goes to its edge.
inline int32_t particle_grid_cell(float v, float inverse_size) {
    const float c = std::floor(v * inverse_size);
    if (!(c > -1e9f)) return -1000000000;
    if (c > 1e9f) return 1000000000;
    return int32_t(c);
}

inline uint64_t particle_grid_key(int32_t cx, int32_t cy) {
    return (uint64_t(particle_grid_biased(cy)) << 32) | particle_grid_biased(cx);
}

// The lower index in the high half.
inline uint64_t particle_pair_key(int32_t a, int32_t b) {
    return (uint64_t(uint32_t(std::min(a, b))) << 32) | uint32_t(std::max(a, b));
}
