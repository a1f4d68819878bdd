#pragma once
// A path resource: control points with their speeds, kind, closed flag and precision.

#include <cstdint>
#include <memory>
#include <vector>

class ChunkReader;

struct PathControlPoint {
    float x = 0, y = 0, speed = 100;
};

class CPath {
public:
    int32_t kind = 0;  // 0 straight, 1 smooth
    bool closed = false;
    int32_t precision = 4;
    std::vector<PathControlPoint> points;

    // Reads a PATH record {name, kind, closed, precision, point count, points x, y, speed}.
    static std::unique_ptr<CPath> Load(ChunkReader& reader, uint32_t offset);
    void Assign(const CPath& other) { *this = other; }
};
