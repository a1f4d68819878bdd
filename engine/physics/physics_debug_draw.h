#pragma once
// Debug views of the physics state in room pixels with the engine's 2-D primitives: the whole world
// drawn by the library through the renderer, and one instance's body drawn by the engine.

#include <box2d/box2d.h>

class CPhysicsWorld;
struct CPhysicsObject;

class PhysicsDebugRenderer : public b2Draw {
public:
    explicit PhysicsDebugRenderer(const CPhysicsWorld* world) : world_(world) {}
    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis,
                         const b2Color& colour) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& transform) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;

private:
    const CPhysicsWorld* world_;
};

// The library colour as the drawing colour: each component v becomes int(v x 256) & 255.
void physics_debug_set_colour(const b2Color& colour);
// The library draw flags for the script's flags.
uint32 physics_debug_library_flags(uint32_t script_flags);
// The body's shapes and joints at f pixels per metre, in the current drawing colour.
void physics_object_draw_debug(const CPhysicsObject* object, float pixels_per_metre);
