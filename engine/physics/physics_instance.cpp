/*
 * Gives an instance a body by filling a temporary fixture record from its object's physics
 * properties, binding that record in the world and deleting it again. Outline points are scaled by
 * the instance's image scale and by the world's scale from room units to metres. Release goes
 * through the world that holds the body and clears the instance's pointer. The hooks let the
 * instance code trigger release and rebuilding through function pointers.
 */
#include "engine/physics/physics_instance.h"

#include <cmath>
#include <cstdio>

#include "engine/code/error_channel.h"
#include "engine/object/instance.h"
#include "engine/object/instance_hooks.h"
#include "engine/object/object.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_world.h"
#include "engine/sprite/sprite_table.h"

namespace {

// The format must hold exactly one %s, for the name. Longer text is cut to fit the buffer.
void report_shape_error(const char* format, const char* name) {
    char text[1024];
    std::snprintf(text, sizeof text, format, name);
    ReportError(text, false);
}

}  // namespace

void physics_instance_build_body(CInstance* instance, CPhysicsWorld* world) {
    const CObject* object = instance->object;
    if (object == nullptr || !object->physics.enabled || world == nullptr) return;
    if (Sprite_Get(instance->sprite_index()) == nullptr) return;
    const ObjectPhysicsRecord& p = object->physics;
    const float scale = world->scale;
    float offset_x = 0, offset_y = 0;
    CPhysicsFixture* record = physics_fixture_create_direct();
    if (p.shape == 0) {
        if (p.vertices.size() < 2) {
            // Without a radius there is nothing to build.
            report_shape_error("Corrupt shape data for %s\n", object->name.c_str());
            // The record is already in the table, so this early way out has to remove it too.
            physics_fixture_delete_direct(record->id);
            return;
        }
        float s = instance->image_xscale();
        if (std::fabs(instance->image_xscale() - instance->image_yscale()) >= 0.0001f) {
            report_shape_error(
                "Image scale for physics object using circle collision should not vary across axes: %s\n",
                object->name.c_str());
            s = 1;
        }
        // The first vertex is the centre and the second carries the radius in its x. With radius
        // 12, world scale 0.1 and image scale 2 the record gets 2.4. The offset takes the image
        // scale but not the world scale: a centre of (16,16) gives (-32,-32).
        physics_fixture_set_circle_shape_direct(record, p.vertices[1].first * scale * s);
        offset_x = -p.vertices[0].first * s;
        offset_y = -p.vertices[0].second * s;
    } else {
        physics_fixture_set_polygon_shape_direct(record);
        const float xs = instance->image_xscale(), ys = instance->image_yscale();
        const size_t n = p.vertices.size();
        for (size_t k = 0; k < n; ++k) {
            // Mirroring along one axis reverses the winding, which the convexity check would
            // refuse, so the vertices are then read backwards: of four, number 3 comes first.
            // Mirroring along both axes is a half turn and keeps the order.
            const auto& [x, y] = p.vertices[xs * ys < 0 ? n - 1 - k : k];
            physics_fixture_add_point_direct(record, x * scale * xs, y * scale * ys);
        }
    }
    record->angular_damping = p.angular_damping;
    record->linear_damping = p.linear_damping;
    record->sensor = p.sensor;
    record->group = int16_t(p.group);
    record->density = p.density;
    record->restitution = p.restitution;
    record->friction = p.friction;
    record->awake = p.awake;
    record->kinematic = p.kinematic;
    // Binding copies the record, so it can be deleted straight afterwards. Its category and mask
    // bits still have their defaults here.
    world->bind_fixture(record, instance, offset_x, offset_y);
    physics_fixture_delete_direct(record->id);
}

// Clearing the pointer keeps the instance from reaching a destroyed body; a second call finds none
// and destroys nothing.
void physics_instance_release(CInstance* instance) {
    if (CPhysicsObject* object = instance->physics_object(); object != nullptr)
        object->world->destroy_object(object);
    instance->set_physics_object(nullptr);
}

void physics_instance_object_changed(CInstance* instance) {
    // This comes first because the build returns early for an object without physics, which would
    // leave the old body in place.
    physics_instance_release(instance);
    physics_instance_build_body(instance, current_physics_world());
}

void physics_instance_install_hooks() {
    InstanceLifeHooks& hooks = instance_life_hooks();
    hooks.object_changed = physics_instance_object_changed;
    hooks.released = physics_instance_release;
}
