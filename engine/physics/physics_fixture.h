#pragma once
// Fixture records: reusable templates of a shape with its material and body settings, kept by id in
// one table that outlives rooms and worlds. Binding a record to an instance copies it into a
// library fixture (physics_world.h). Lengths here are metres.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

enum class FixtureShape : uint8_t { kNone, kCircle, kBox, kEdge, kPolygon, kChain };

struct CPhysicsFixture {
    float linear_damping = 0, angular_damping = 0;
    bool awake = true;
    // Polygon and chain vertices, or the two ends of an edge; capacity is what the list can hold.
    std::vector<b2Vec2> points;
    int32_t point_capacity = 0;
    bool kinematic = false;
    bool chain_loop = false;
    int32_t id = 0;
    FixtureShape shape = FixtureShape::kNone;
    float radius = 0;                       // circle
    float half_width = 0, half_height = 0;  // box
    float friction = 0.2f, restitution = 0, density = 0;
    bool sensor = false;
    uint32_t category_bits = 1, mask_bits = 0xFFFF;
    int16_t group = 0;
};

// A new record with the next id (the first is 1; ids are never reused).
CPhysicsFixture* physics_fixture_create_direct();
CPhysicsFixture* find_physics_fixture(int32_t id);
// False when no record has the id.
bool physics_fixture_delete_direct(int32_t id);
// Deletes every record (at the end of the run); ids keep counting.
void physics_fixture_table_clear();

void physics_fixture_set_circle_shape_direct(CPhysicsFixture* f, float radius);
void physics_fixture_set_box_shape_direct(CPhysicsFixture* f, float half_width, float half_height);
void physics_fixture_set_edge_shape_direct(CPhysicsFixture* f, float x1, float y1, float x2, float y2);
void physics_fixture_set_polygon_shape_direct(CPhysicsFixture* f);
void physics_fixture_set_chain_shape_direct(CPhysicsFixture* f, bool loop);
// Polygon: up to 8 points, each checked for convexity; chain: any number; other shapes (or none):
// refused, false.
bool physics_fixture_add_point_direct(CPhysicsFixture* f, float x, float y);
// Every point lies on the clockwise side (y down) of every edge; raises the runtime error that
// names the record otherwise.
bool physics_fixture_check_convex(const CPhysicsFixture* f);
// Whether the library can make a polygon of the points without stopping the process: 3 to 8
// points whose welded convex hull has an area.
bool physics_polygon_is_sound(const std::vector<b2Vec2>& points);

// The library shape of the record, built for one bind. Null (after reporting for the named object)
// when the record has no shape or its points cannot make one.
class FixtureShapeBuilder {
public:
    const b2Shape* build(const CPhysicsFixture& f, const char* object_name);

private:
    b2CircleShape circle_;
    b2PolygonShape polygon_;
    b2EdgeShape edge_;
    b2ChainShape chain_;
};
