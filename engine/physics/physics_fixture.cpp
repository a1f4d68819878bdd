/*
 * Keeps the fixture records in one table owned by the shared physics state, and turns a record
 * into a library shape when it is bound. A record is created empty and given a shape kind;
 * polygons and chains then take their points one at a time. Setting a shape again drops the
 * earlier points, so the kind must be chosen before points are added. The build step checks the
 * stored outline first, because the library stops the process on input it cannot use, and a
 * refused outline is reported by object name instead.
 */
#include "engine/physics/physics_fixture.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "engine/code/error_channel.h"
#include "engine/physics/physics_state.h"

namespace {

std::unordered_map<int32_t, std::unique_ptr<CPhysicsFixture>>& table() {
    return g_physics.fixtures;
}

// Swapping with an empty vector also gives back the storage, which clear() would keep. The radius,
// box sizes and loop flag stay as they were, since the build step reads them only for their own
// kind and that kind's setter writes them again.
void clear_shape(CPhysicsFixture* f) {
    f->shape = FixtureShape::kNone;
    std::vector<b2Vec2>().swap(f->points);
    f->point_capacity = 0;
}

void start_point_list(CPhysicsFixture* f, int32_t capacity) {
    f->points.reserve(size_t(capacity));
    f->point_capacity = capacity;
}

// Twice the signed area of the triangle o, a, b: positive when the turn from a to b around o goes
// from +x towards +y, zero when the three are in line. For (0,0), (1,0), (1,1) it gives 1.
float cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The points the library's polygon would keep: near-duplicates welded, then the convex hull. The
// library stops the process on fewer than 3 hull points or a hull without area, so such an outline
// is refused here.
bool polygon_is_sound(const std::vector<b2Vec2>& points) {
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return false;
    std::vector<b2Vec2> welded;
    for (const b2Vec2& p : points) {
        // A point closer than half the library's slop to one already kept is dropped, so the first
        // of a cluster stands for the rest.
        const bool unique = std::none_of(welded.begin(), welded.end(), [&](const b2Vec2& q) {
            return b2DistanceSquared(p, q) < (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
        });
        if (unique) welded.push_back(p);
    }
    if (welded.size() < 3) return false;
    // The hull walk below needs the points ordered by x and then by y. This works on the welded
    // copy, so the record keeps its own order.
    std::sort(welded.begin(), welded.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // The lower chain is laid left to right and the upper one back again, each popping points that
    // do not turn strictly left, so points in line go too. The unit square ends with k = 5: its
    // four corners and the first one again. Three points in line end with k = 3 and are refused
    // below.
    std::vector<b2Vec2> hull(2 * welded.size());
    size_t k = 0;
    for (size_t i = 0; i < welded.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], welded[i]) <= 0) --k;
        hull[k++] = welded[i];
    }
    for (size_t i = welded.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], welded[i - 1]) <= 0) --k;
        hull[k++] = welded[i - 1];
    }
    if (k < 4) return false;  // the first point closes the hull
    float area = 0;
    // A fan of triangles from the first hull point; the repeated last point is left out. The unit
    // square sums two halves to 1.
    for (size_t i = 1; i + 2 < k; ++i) area += 0.5f * cross(hull[0], hull[i], hull[i + 1]);
    return area > 2.0f * b2_epsilon;
}

// Neighbouring points must lie further apart than the library's slop, and a loop must also keep
// that gap between its last and first point. The minimum counts also let the build step read the
// second and the last but one point of an open chain.
bool chain_is_sound(const std::vector<b2Vec2>& points, bool loop) {
    if (points.size() < (loop ? 3u : 2u)) return false;
    for (size_t i = 1; i < points.size(); ++i)
        if (b2DistanceSquared(points[i - 1], points[i]) <= b2_linearSlop * b2_linearSlop) return false;
    return !loop || b2DistanceSquared(points.back(), points.front()) > b2_linearSlop * b2_linearSlop;
}

void report_no_shape(const char* object_name) {
    char text[1024];
    std::snprintf(text, sizeof text, "No fixture shape data present for %s\n", object_name);
    ReportError(text, true);
}

}  // namespace

bool physics_polygon_is_sound(const std::vector<b2Vec2>& points) {
    return polygon_is_sound(points);
}

CPhysicsFixture* physics_fixture_create_direct() {
    auto record = std::make_unique<CPhysicsFixture>();
    record->id = ++g_physics.last_fixture_id;
    CPhysicsFixture* f = record.get();
    // The table owns the record through a pointer, so the address handed out stays valid while the
    // table grows, until the record is deleted or the table is cleared.
    table()[f->id] = std::move(record);
    return f;
}

CPhysicsFixture* find_physics_fixture(int32_t id) {
    auto it = table().find(id);
    return it != table().end() ? it->second.get() : nullptr;
}

bool physics_fixture_delete_direct(int32_t id) {
    return table().erase(id) > 0;
}

void physics_fixture_table_clear() {
    table().clear();
}

void physics_fixture_set_circle_shape_direct(CPhysicsFixture* f, float radius) {
    clear_shape(f);
    f->shape = FixtureShape::kCircle;
    f->radius = radius;
}

void physics_fixture_set_box_shape_direct(CPhysicsFixture* f, float half_width, float half_height) {
    clear_shape(f);
    f->shape = FixtureShape::kBox;
    f->half_width = half_width;
    f->half_height = half_height;
}

void physics_fixture_set_edge_shape_direct(CPhysicsFixture* f, float x1, float y1, float x2, float y2) {
    clear_shape(f);
    f->shape = FixtureShape::kEdge;
    start_point_list(f, 2);
    f->points = {b2Vec2(x1, y1), b2Vec2(x2, y2)};
}

// Only picks the kind and makes room; the points follow through physics_fixture_add_point_direct,
// and a bind before the third one is refused.
void physics_fixture_set_polygon_shape_direct(CPhysicsFixture* f) {
    clear_shape(f);
    f->shape = FixtureShape::kPolygon;
    start_point_list(f, b2_maxPolygonVertices);
}

void physics_fixture_set_chain_shape_direct(CPhysicsFixture* f, bool loop) {
    clear_shape(f);
    f->shape = FixtureShape::kChain;
    f->chain_loop = loop;
    start_point_list(f, 8);
}

bool physics_fixture_add_point_direct(CPhysicsFixture* f, float x, float y) {
    switch (f->shape) {
        case FixtureShape::kPolygon:
            if (f->points.size() >= b2_maxPolygonVertices) return false;
            // The point is stored before the check, because the check works on the whole list; a
            // false result therefore leaves it in the list.
            f->points.emplace_back(x, y);
            return physics_fixture_check_convex(f);
        case FixtureShape::kChain:
            if (int32_t(f->points.size()) >= f->point_capacity) {
                // Grows by half once full: from 8 to 12, then 18, then 27.
                f->point_capacity = int32_t(f->points.size()) * 3 / 2;
                f->points.reserve(size_t(f->point_capacity));
            }
            f->points.emplace_back(x, y);
            return true;
        default:
            return false;
    }
}

bool physics_fixture_check_convex(const CPhysicsFixture* f) {
    const size_t n = f->points.size();
    // One or two points have no third point to test against an edge, so the first points of any
    // polygon pass.
    if (n <= 2) return true;
    // Slightly below zero, so that rounding does not refuse points that lie on an edge's line.
    const float limit = -0.00001f;
    for (size_t i = 0; i < n; ++i) {
        const size_t next = (i + 1) % n;
        const b2Vec2 a = f->points[i], b = f->points[next];
        // Testing against all other points, not just the next corner, also catches outlines that
        // cross themselves. With a = (0,0), b = (1,0), p = (1,1) the value is 1 and passes; in the
        // order (0,0), (1,1), (1,0) it is -1 and fails.
        for (size_t j = 0; j < n; ++j) {
            if (j == i || j == next) continue;
            const b2Vec2 p = f->points[j];
            const float value = (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y);
            // Written as a negated comparison so that a NaN coordinate fails as well.
            if (!(value > limit)) {
                runtime_error("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise",
                              f->id);
                return false;
            }
        }
    }
    return true;
}

// The result points into this builder, so it lasts only as long as the builder and until the next
// build of the same kind. Cases that break out of the switch share the report at the end.
const b2Shape* FixtureShapeBuilder::build(const CPhysicsFixture& f, const char* object_name) {
    switch (f.shape) {
        case FixtureShape::kCircle:
            circle_.m_p.SetZero();
            circle_.m_radius = f.radius;
            return &circle_;
        case FixtureShape::kBox:
            // The library stops the process on a box without area once it has mass.
            if (!(f.half_width > 0 && f.half_height > 0)) break;
            polygon_.SetAsBox(f.half_width, f.half_height);
            return &polygon_;
        case FixtureShape::kEdge:
            // Both ends are present because the edge setter stores them together with the kind.
            edge_.SetTwoSided(f.points[0], f.points[1]);
            return &edge_;
        case FixtureShape::kPolygon:
            if (f.points.size() < 3) {
                char text[1024];
                std::snprintf(text, sizeof text, "Too few vertices in polygon shape fixture for %s",
                              object_name);
                ShowRuntimeError(text, true);
                return nullptr;
            }
            if (!polygon_is_sound(f.points)) break;
            polygon_.Set(f.points.data(), int32(f.points.size()));
            return &polygon_;
        case FixtureShape::kChain: {
            if (!chain_is_sound(f.points, f.chain_loop)) break;
            // The library expects an empty chain before it creates one, so a builder used again
            // must drop the old vertices first.
            chain_.Clear();
            const int32 count = int32(f.points.size());
            if (f.chain_loop) {
                chain_.CreateLoop(f.points.data(), count);
            } else {
                // Ghost vertices continue the end segments straight on.
                const b2Vec2 prev = f.points[0] + (f.points[0] - f.points[1]);
                const b2Vec2 next =
                    f.points[size_t(count) - 1] + (f.points[size_t(count) - 1] - f.points[size_t(count) - 2]);
                chain_.CreateChain(f.points.data(), count, prev, next);
            }
            return &chain_;
        }
        case FixtureShape::kNone:
            break;
    }
    report_no_shape(object_name);
    return nullptr;
}
