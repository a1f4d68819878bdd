/*
 * Turns a path's control points into computed points and answers position queries along them.
 * Edits made through the methods change the control points or settings, then call recompute, which
 * rebuilds the computed list, straight or smoothed, and measures it. get_position relies on the
 * running lengths left by that last step, and draw samples the path through get_position. Code
 * that writes the public fields directly gets no such rebuild.
 */
#include "engine/path/path.h"

#include <algorithm>
#include <cmath>

#include "engine/data/chunk_reader.h"
#include "engine/graphics/draw_primitive.h"

namespace {

constexpr int32_t kLineStrip = 3;
constexpr int32_t kStripVertices = 1001;

// The length stays 0 until compute_length fills it in.
PathComputedPoint Computed(const PathControlPoint& p) {
    return {p.x, p.y, p.speed, 0};
}

PathComputedPoint Mid(const PathComputedPoint& a, const PathComputedPoint& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2, 0};
}

// Left squared to spare a root: subdivide compares it with 16, which is a distance of 4.
float distance_squared(const PathComputedPoint& a, const PathComputedPoint& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

}  // namespace

std::unique_ptr<CPath> CPath::Load(ChunkReader& reader, uint32_t offset) {
    auto path = std::make_unique<CPath>();
    if (!path->load_from_chunk(reader, offset)) return nullptr;
    return path;
}

// The point array is checked before points is resized, so a count that does not fit the data
// allocates nothing. Load then drops the half-filled path.
bool CPath::load_from_chunk(ChunkReader& reader, uint32_t offset) {
    kind = reader.U32(offset + 4);
    closed = reader.U32(offset + 8) != 0;
    precision = reader.I32(offset + 12);
    const uint32_t count = reader.U32(offset + 16);
    if (!reader.Array(offset + 20, count, 12)) return false;
    points.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Each point takes 12 bytes, so point 2 starts at offset + 44.
        const size_t at = offset + 20 + 12 * size_t(i);
        points[i] = {reader.F32(at), reader.F32(at + 4), reader.F32(at + 8)};
    }
    recompute();
    return true;
}

void CPath::assign(const CPath& other) {
    if (&other == this) return;
    kind = other.kind;
    closed = other.closed;
    precision = other.precision;
    points = other.points;
    recompute();
}

// Only the points go: kind, closed and precision stay. The recompute brings length and time back
// to 0.
void CPath::clear() {
    points.clear();
    points.shrink_to_fit();
    computed.clear();
    computed.shrink_to_fit();
    recompute();
}

int32_t CPath::add_point(float x, float y, float speed) {
    points.push_back({x, y, speed});
    recompute();
    return get_number() - 1;
}

// An index equal to the number of points is accepted and appends; change_point and delete_point
// refuse it.
void CPath::insert_point(int32_t index, float x, float y, float speed) {
    if (index < 0 || index > get_number()) return;
    points.insert(points.begin() + index, {x, y, speed});
    recompute();
}

void CPath::change_point(int32_t index, float x, float y, float speed) {
    if (index < 0 || index >= get_number()) return;
    points[size_t(index)] = {x, y, speed};
    recompute();
}

void CPath::delete_point(int32_t index) {
    if (index < 0 || index >= get_number()) return;
    points.erase(points.begin() + index);
    recompute();
}

PathControlPoint CPath::get_point(int32_t index) const {
    if (index < 0 || index >= get_number()) return {0, 0, 1};
    return points[size_t(index)];
}

// Finds the piece holding the distance length * t and interpolates inside it. With computed points
// (0,0), (10,0), (10,30) the running lengths are 0, 10, 40; t = 0.5 gives d = 20, the second
// piece, 10 of its 30 units along: (10,10). A t outside 0..1 gives the nearer end, and a path
// without computed points gives (0,0) at speed 100.
PathPosition CPath::get_position(float t) const {
    const int32_t count = int32_t(computed.size());
    if (count == 0) return {};
    const auto at = [](const PathComputedPoint& p) { return PathPosition{p.x, p.y, p.speed}; };
    if (count == 1 || length == 0 || t < 0) return at(computed.front());
    if (t >= 1) return at(computed.back());
    if (t == 0) return at(computed.front());
    const float d = length * t;
    int32_t i = 0;
    while (i < count - 2 && d >= computed[size_t(i) + 1].length) ++i;
    const PathComputedPoint& a = computed[size_t(i)];
    const PathComputedPoint& b = computed[size_t(i) + 1];
    const float piece = b.length - a.length;
    // Just the last piece can arrive here with no length, when rounding puts d at the very end;
    // the loop steps over earlier ones.
    if (piece == 0) return at(a);
    const float along = d - a.length;
    return {a.x + (b.x - a.x) * along / piece, a.y + (b.y - a.y) * along / piece,
            a.speed + (b.speed - a.speed) * along / piece};
}

void CPath::set_kind(int32_t k) {
    kind = (k == 0 || k == 1) ? uint32_t(k) : 0;
    recompute();
}

void CPath::set_closed(bool flag) {
    closed = flag;
    recompute();
}

void CPath::set_precision(int32_t p) {
    precision = std::clamp(p, 0, 8);
    recompute();
}

// Each point carries its speed along to its new place.
void CPath::reverse() {
    if (get_number() <= 1) return;
    std::reverse(points.begin(), points.end());
    recompute();
}

// The length does not change, but the computed points hold absolute coordinates and must be
// rebuilt.
void CPath::shift(float dx, float dy) {
    for (PathControlPoint& p : points) {
        p.x += dx;
        p.y += dy;
    }
    recompute();
}

// The target keeps its own kind, closed flag and precision; the joint is simply the piece from its
// old last point to the first added one.
void CPath::append(const CPath* other) {
    if (other == nullptr || other->points.empty()) return;
    // A copy first: the other path may be this one.
    const std::vector<PathControlPoint> added = other->points;
    points.insert(points.end(), added.begin(), added.end());
    recompute();
}

// This is the middle of the extent, not the average: x values 0, 0 and 10 give 5. Without points
// it is (0,0).
void CPath::center(float* cx, float* cy) const {
    *cx = 0;
    *cy = 0;
    if (points.empty()) return;
    float left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const PathControlPoint& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    *cx = (left + right) / 2;
    *cy = (top + bottom) / 2;
}

// The centre is taken once before the loop, so points already moved cannot shift it for the rest.
// The change edits the point in place and sees coordinates relative to that centre.
template <class Change>
void CPath::transform_about_center(Change change) {
    float cx, cy;
    center(&cx, &cy);
    for (PathControlPoint& p : points) {
        p.x -= cx;
        p.y -= cy;
        change(p);
        p.x += cx;
        p.y += cy;
    }
    recompute();
}

// With x running from 0 to 10, a point at 2 becomes -3, then 3, and lands on 8.
void CPath::mirror() {
    transform_about_center([](PathControlPoint& p) { p.x = -p.x; });
}

void CPath::flip() {
    transform_about_center([](PathControlPoint& p) { p.y = -p.y; });
}

// The angle is in degrees; 90 turns the offset (1,0) into (0,-1), which is counter-clockwise where
// y grows downwards. The turned points can have a different bounding box centre, so a second call
// may pivot elsewhere.
void CPath::rotate(float angle) {
    const double a = double(float(angle * 3.1415927410125732 / 180.0));
    const double c = std::cos(a), s = std::sin(a);
    transform_about_center([c, s](PathControlPoint& p) {
        // Both old coordinates are saved because p.x is overwritten before p.y is worked out.
        const double x = p.x, y = p.y;
        p.x = float(c * x + s * y);
        p.y = float(c * y - s * x);
    });
}

// A negative factor also mirrors, and 0 flattens the path onto its centre. Speeds are not scaled.
void CPath::rescale(float sx, float sy) {
    transform_about_center([sx, sy](PathControlPoint& p) {
        p.x *= sx;
        p.y *= sy;
    });
}

void CPath::draw(float x, float y, bool absolute) const {
    // One segment for about every 4 units: a length of 100 gives 25 segments and 26 vertices. A
    // length below 2 rounds to none and draws nothing.
    const int32_t n = int32_t(std::lround(double(length) * 0.25));
    if (n <= 0) return;
    float ox = x, oy = y;
    if (!absolute) {
        const PathPosition start = get_position(0);
        ox = x - start.x;
        oy = y - start.y;
    }
    // The primitive builder holds 1,001 vertices: a longer path is drawn as strips that join.
    for (int32_t first = 0; first < n; first += kStripVertices - 1) {
        // Both ends are included, so strips share a vertex: n = 2500 gives 0..1000, 1000..2000 and
        // 2000..2500.
        const int32_t last = std::min(n, first + kStripVertices - 1);
        draw_primitive_begin_direct(kLineStrip, -1);
        for (int32_t i = first; i <= last; ++i) {
            const PathPosition p = get_position(float(i) / float(n));
            draw_vertex_direct(p.x + ox, p.y + oy);
        }
        draw_primitive_end_direct();
    }
}

// The order matters: the points must be in place before they are measured. Kinds other than 1
// count as straight.
void CPath::recompute() {
    computed.clear();
    if (kind == 1)
        compute_smooth();
    else
        compute_straight();
    compute_length();
}

// Closing repeats the first point at the end, so the piece back to the start counts in the length.
void CPath::compute_straight() {
    for (const PathControlPoint& p : points) computed.push_back(Computed(p));
    if (closed && !points.empty()) computed.push_back(Computed(points.front()));
}

// Each corner q becomes a curve from the middle of p-q to the middle of q-r, with q as its control
// point, so neighbouring curves meet at the middles. An open path also keeps its first and last
// points; with two points it is a plain line.
void CPath::compute_smooth() {
    const int32_t n = get_number();
    if (n == 0) return;
    if (!closed) computed.push_back(Computed(points.front()));
    // A closed path rounds all n points, the modulo wrapping round to the start; an open one
    // rounds just the inner points, 1 to n - 2.
    const int32_t last = closed ? n : n - 2;
    for (int32_t i = 1; i <= last; ++i) {
        const PathComputedPoint p = Computed(points[size_t((i - 1) % n)]);
        const PathComputedPoint q = Computed(points[size_t(i % n)]);
        const PathComputedPoint r = Computed(points[size_t((i + 1) % n)]);
        subdivide(Mid(p, q), q, Mid(q, r), precision);
    }
    if (closed) {
        // A curve with no depth adds nothing: then there is no first point to close with.
        if (!computed.empty()) computed.push_back(computed.front());
    } else {
        computed.push_back(Computed(points.back()));
    }
}

// Splits a quadratic curve at its middle m, recursing into the first half and looping on the
// second, so points are added in path order. A half is split further while its control leg is
// longer than 4 units and depth remains, which limits one corner to 2^depth - 1 points, 255 at
// depth 8. From (0,0), (8,0), (8,8) with depth 2 it adds (3.5,0.5), (6,2) and (7.5,4.5).
void CPath::subdivide(PathComputedPoint s, PathComputedPoint c, PathComputedPoint e, int32_t depth) {
    while (depth > 0) {
        const PathComputedPoint m{(s.x + 2 * c.x + e.x) / 4, (s.y + 2 * c.y + e.y) / 4,
                                  (s.speed + 2 * c.speed + e.speed) / 4, 0};
        if (distance_squared(s, c) > 16) subdivide(s, Mid(s, c), m, depth - 1);
        computed.push_back(m);
        if (distance_squared(c, e) <= 16) return;
        s = m;
        c = Mid(c, e);
        --depth;
    }
}

// Stores in each point the distance from the start and sums the time. A piece takes its distance
// times 100 over the mean speed of its ends: 60 units between speeds 100 and 50 take 80, and at
// speed 100 time equals length.
void CPath::compute_length() {
    length = 0;
    time = 0;
    if (computed.empty()) return;
    computed[0].length = 0;
    for (size_t i = 1; i < computed.size(); ++i) {
        const PathComputedPoint& previous = computed[i - 1];
        PathComputedPoint& point = computed[i];
        const double dx = double(point.x - previous.x), dy = double(point.y - previous.y);
        const float distance = float(std::sqrt(dx * dx + dy * dy));
        length += distance;
        point.length = length;
        // A piece of no length adds no time, even between two points of speed 0.
        if (distance != 0) time += distance / ((previous.speed + point.speed) * 0.5f / 100);
    }
}
