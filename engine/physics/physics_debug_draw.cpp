/*
 * Draws physics state with the engine's line, triangle and ellipse calls. There are two routes:
 * Box2D calls the renderer's overrides for a whole world, and physics_object_draw_debug walks the
 * fixtures and joints of one body itself. Both turn metres into pixels, the first by dividing by
 * the world's scale and the second by multiplying with the factor it is given. The renderer's
 * methods change the engine's current drawing colour and do not restore it, while the single-body
 * route draws in the colour already set.
 */
#include "engine/physics/physics_debug_draw.h"

#include <cmath>

#include "engine/graphics/draw_colour.h"
#include "engine/graphics/draw_shapes.h"
#include "engine/physics/physics_joint.h"
#include "engine/physics/physics_world.h"

namespace {

// Scale is metres per pixel, so dividing undoes the conversion made on input: 5 metres at a scale
// of 0.1 is pixel 50. It must not be zero.
b2Vec2 pixels(const CPhysicsWorld* world, b2Vec2 v) {
    return b2Vec2(v.x / world->scale, v.y / world->scale);
}

int32_t component(float v) {
    // 0.5 becomes 128 and 0.9 becomes 230. The mask keeps the low eight bits, so 1.0 gives 256 and
    // ends as 0.
    return int32_t(v * 256.0f) & 0xFF;
}

}  // namespace

void physics_debug_set_colour(const b2Color& colour) {
    draw_set_colour_direct(colour_from_rgb(component(colour.r), component(colour.g), component(colour.b)));
}

uint32 physics_debug_library_flags(uint32_t script_flags) {
    // Bits are mapped one at a time because script and library values need not agree. A script
    // value of 65 gives shapes and pairs, while bits without a line here, such as 16 and 32, are
    // dropped.
    uint32 flags = 0;
    if (script_flags & 1) flags |= b2Draw::e_shapeBit;
    if (script_flags & 2) flags |= b2Draw::e_jointBit;
    if (script_flags & 4) flags |= b2Draw::e_centerOfMassBit;
    if (script_flags & 8) flags |= b2Draw::e_aabbBit;
    if (script_flags & 64) flags |= b2Draw::e_pairBit;
    return flags;
}

void PhysicsDebugRenderer::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) {
    physics_debug_set_colour(colour);
    for (int32 i = 0; i < count; ++i) {
        // The modulo joins the last vertex to the first: four vertices give edges 0-1, 1-2, 2-3
        // and 3-0. With a count of zero the loop does not run, so there is no division by zero.
        const b2Vec2 a = pixels(world_, vertices[i]), b = pixels(world_, vertices[(i + 1) % count]);
        draw_line_direct(a.x, a.y, b.x, b.y);
    }
}

void PhysicsDebugRenderer::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) {
    physics_debug_set_colour(colour);
    if (count < 3) return;
    const b2Vec2 a = pixels(world_, vertices[0]);
    // Fills the polygon as a fan around vertex 0, which covers it correctly only when it is
    // convex. Five vertices give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (int32 i = 1; i + 1 < count; ++i) {
        const b2Vec2 b = pixels(world_, vertices[i]), c = pixels(world_, vertices[i + 1]);
        draw_triangle_direct(a.x, a.y, b.x, b.y, c.x, c.y, false);
    }
}

void PhysicsDebugRenderer::DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) {
    physics_debug_set_colour(colour);
    // The ellipse call takes two opposite corners, so the circle is passed as its bounding box.
    // The final argument is what separates this outline from the filled version in
    // DrawSolidCircle.
    const b2Vec2 lo = pixels(world_, centre - b2Vec2(radius, radius));
    const b2Vec2 hi = pixels(world_, centre + b2Vec2(radius, radius));
    draw_ellipse_direct(lo.x, lo.y, hi.x, hi.y, true);
}

// The axis parameter is unnamed because it is not used, so the drawn disc does not show the body's
// rotation.
void PhysicsDebugRenderer::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2&,
                                           const b2Color& colour) {
    physics_debug_set_colour(colour);
    const b2Vec2 lo = pixels(world_, centre - b2Vec2(radius, radius));
    const b2Vec2 hi = pixels(world_, centre + b2Vec2(radius, radius));
    draw_ellipse_direct(lo.x, lo.y, hi.x, hi.y, false);
}

void PhysicsDebugRenderer::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) {
    physics_debug_set_colour(colour);
    const b2Vec2 a = pixels(world_, p1), b = pixels(world_, p2);
    draw_line_direct(a.x, a.y, b.x, b.y);
}

void PhysicsDebugRenderer::DrawTransform(const b2Transform& transform) {
    const b2Vec2 p = pixels(world_, transform.p);
    // The axis length is in metres, so its size on screen depends on scale: at 0.1 it is 4 pixels.
    // The x axis is red and the y axis is blue.
    const float length = 0.4f;
    draw_set_colour_direct(colour_from_rgb(255, 0, 0));
    const b2Vec2 x_axis = pixels(world_, transform.p + length * transform.q.GetXAxis());
    draw_line_direct(p.x, p.y, x_axis.x, x_axis.y);
    draw_set_colour_direct(colour_from_rgb(0, 0, 255));
    const b2Vec2 y_axis = pixels(world_, transform.p + length * transform.q.GetYAxis());
    draw_line_direct(p.x, p.y, y_axis.x, y_axis.y);
}

// The library's points (none of the views asked for draws them) are drawn as their circle.
void PhysicsDebugRenderer::DrawPoint(const b2Vec2& p, float size, const b2Color& colour) {
    // DrawCircle expects metres and divides by scale again, so multiplying here makes size a
    // diameter in pixels whatever the scale.
    DrawCircle(p, size * 0.5f * world_->scale, colour);
}

void physics_object_draw_debug(const CPhysicsObject* object, float f) {
    // Callers may pass an instance's body record without testing it; a null record or one without
    // a library body draws nothing.
    if (object == nullptr || object->body == nullptr) return;
    const b2Body* body = object->body;
    const b2Vec2 position = body->GetPosition();
    const b2Rot rotation(body->GetAngle());
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr;
         fixture = fixture->GetNext()) {
        const b2Shape* shape = fixture->GetShape();
        // Only circles and polygons are drawn; other shape types match neither branch and are
        // skipped.
        if (shape->GetType() == b2Shape::e_circle) {
            const float r = shape->m_radius;
            draw_ellipse_direct((position.x - r) * f, (position.y - r) * f, (position.x + r) * f,
                                (position.y + r) * f, true);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            for (int32 i = 0; i < polygon->m_count; ++i) {
                // Polygon vertices are stored relative to the body, so they are rotated first and
                // then moved to its position. The reverse order would swing the position around
                // the world origin.
                const b2Vec2 a = b2Mul(rotation, polygon->m_vertices[i]) + position;
                const b2Vec2 b = b2Mul(rotation, polygon->m_vertices[(i + 1) % polygon->m_count]) + position;
                draw_line_direct(a.x * f, a.y * f, b.x * f, b.y * f);
            }
        }
    }
    for (const b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next) {
        const b2Joint* joint = edge->joint;
        const b2Vec2 a = joint->GetAnchorA(), b = joint->GetAnchorB();
        switch (joint->GetType()) {
            case e_revoluteJoint:
                // The two strokes form a cross on the anchor. The offset of 2 is added after the
                // conversion to pixels, so the cross keeps its size at any scale.
                draw_line_direct(a.x * f - 2, a.y * f - 2, a.x * f + 2, a.y * f + 2);
                draw_line_direct(a.x * f - 2, a.y * f + 2, a.x * f + 2, a.y * f - 2);
                break;
            case e_prismaticJoint:
                draw_line_direct(a.x * f, a.y * f, position.x * f, position.y * f);
                break;
            case e_distanceJoint:
                // A rope is a distance joint inside the library; it is not drawn.
                if (const CPhysicsJoint* record = joint_registry_find_by_joint(joint);
                    record != nullptr && record->kind == kJointRope)
                    break;
                draw_line_direct(a.x * f, a.y * f, b.x * f, b.y * f);
                break;
            case e_pulleyJoint: {
                const auto* pulley = static_cast<const b2PulleyJoint*>(joint);
                const b2Vec2 ga = pulley->GetGroundAnchorA(), gb = pulley->GetGroundAnchorB();
                // Draws only this body's side of the pulley, from its anchor to its ground anchor,
                // and then the line between the two ground anchors. The cast is needed because
                // Box2D's GetBodyA is not a const member; nothing is modified.
                if (const_cast<b2Joint*>(joint)->GetBodyA() == body)
                    draw_line_direct(a.x * f, a.y * f, ga.x * f, ga.y * f);
                else
                    draw_line_direct(b.x * f, b.y * f, gb.x * f, gb.y * f);
                draw_line_direct(ga.x * f, ga.y * f, gb.x * f, gb.y * f);
                break;
            }
            default:
                break;
        }
    }
}
