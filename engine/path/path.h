#pragma once
// A path resource: control points with their speeds, turned into computed points (straight or
// smoothed) that carry the running length, plus the total length and time.

#include <cstdint>
#include <memory>
#include <vector>

class ChunkReader;

struct PathControlPoint {
    float x = 0, y = 0, speed = 100;
};

struct PathComputedPoint {
    float x = 0, y = 0, speed = 0, length = 0;
};

struct PathPosition {
    float x = 0, y = 0, speed = 100;
};

class CPath {
public:
    CPath() { recompute(); }

    // Reads a PATH record {name, kind, closed, precision, point count, points x, y, speed}.
    static std::unique_ptr<CPath> Load(ChunkReader& reader, uint32_t offset);
    // Takes kind, closed, precision and points from the record; false when it does not fit.
    bool load_from_chunk(ChunkReader& reader, uint32_t offset);

    void assign(const CPath& other);
    void clear();
    int32_t add_point(float x, float y, float speed);
    void insert_point(int32_t index, float x, float y, float speed);
    void change_point(int32_t index, float x, float y, float speed);
    void delete_point(int32_t index);
    // The control point, or {0, 0, 1} outside the points.
    PathControlPoint get_point(int32_t index) const;

    // Position and speed at the fraction t of the length.
    PathPosition get_position(float t) const;
    float get_x(float t) const { return get_position(t).x; }
    float get_y(float t) const { return get_position(t).y; }
    float get_speed(float t) const { return get_position(t).speed; }

    float get_length() const { return length; }
    float get_time() const { return time; }
    int32_t get_number() const { return int32_t(points.size()); }
    uint32_t get_kind() const { return kind; }
    bool get_closed() const { return closed; }
    int32_t get_precision() const { return precision; }

    // Values other than 0 and 1 become 0.
    void set_kind(int32_t k);
    void set_closed(bool flag);
    // Clamped to 0..8.
    void set_precision(int32_t p);

    void reverse();
    void shift(float dx, float dy);
    void append(const CPath* other);
    // Centre of the bounding box of the control points.
    void center(float* cx, float* cy) const;
    void mirror();
    void flip();
    void rotate(float angle);
    void rescale(float sx, float sy);

    // A line strip through the path in the drawing colour; relative draws put its start at (x, y).
    void draw(float x, float y, bool absolute) const;

    uint32_t kind = 0;  // 0 straight, 1 smooth; a loaded value is kept as it is
    bool closed = true;
    int32_t precision = 4;
    std::vector<PathControlPoint> points;
    std::vector<PathComputedPoint> computed;
    float length = 0;
    float time = 0;

private:
    void recompute();
    void compute_straight();
    void compute_smooth();
    void subdivide(PathComputedPoint s, PathComputedPoint c, PathComputedPoint e, int32_t depth);
    void compute_length();
    // Moves every control point by -centre, applies the change, moves back and recomputes.
    template <class Change>
    void transform_about_center(Change change);
};
