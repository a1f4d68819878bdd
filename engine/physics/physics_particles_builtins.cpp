/*
 * Turns script calls into operations on the particle system owned by the current room's physics
 * world. A routine fetches the world, reads its arguments by position and passes them on,
 * multiplying lengths by the world's scale on the way in and dividing by it on the way out. Groups
 * take several calls that share one pending definition inside the particle system: begin fills it,
 * the shape and point calls describe the outline, and end yields the group's index. Two macros
 * stamp out the read-only queries, and the table at the end binds the routines to their script
 * names.
 */
#include "engine/physics/physics_particles_builtins.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_common.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_particles.h"
#include "engine/physics/physics_particles_draw.h"
#include "engine/physics/physics_world.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_tables.h"

// These shorthands expect a variable called args in the routine that uses them, and n counts from
// 0. They are undefined again after the last routine, so such short names cannot collide with
// later code.
#define I(n) arg_int32(args, n)
#define U(n) arg_uint32(args, n)
#define R(n) arg_float(args, n)

namespace {

// Kept in single precision so that the degree and radian conversions below stay in float
// throughout.
constexpr float kPhysicsParticlesBuiltinsPi = 3.1415927f;

// The current room's world; otherwise the text naming the built-in is reported.
CPhysicsWorld* physics_particles_builtins_check_world(const char* name) {
    CPhysicsWorld* world = current_physics_world();
    if (world == nullptr) {
        // The text is put together only on the failing path, so a call that finds a world builds
        // no string.
        const std::string text =
            std::string(name) + "() The current room does not have a physics world representation";
        ShowRuntimeError(text.c_str(), false);
    }
    // Null still reaches the caller after the report, so each built-in has to test the result
    // before it touches the world.
    return world;
}

// The buffer of a data built-in, or null after the report.
IBuffer* check_buffer(int32_t handle) {
    IBuffer* buffer = buffer_get(handle);
    if (buffer == nullptr) ShowRuntimeError("Illegal Buffer Index", false);
    return buffer;
}

}  // namespace

// ---- particles

BUILTIN_ROUTINE(physics_particle_create) {
    // The failure value goes in first, so the early return below leaves -1 as the answer. Only a
    // completed call overwrites it.
    result_set_real(result, -1);
    CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_create");
    if (w == nullptr) return;
    const float s = w->scale;
    PhysicsParticle p;
    p.flags = U(0);
    // Position and velocity are both scaled, since a velocity is a length per unit of time. With a
    // scale of 0.1, x = 200 pixels becomes 20 world units and a speed of 50 becomes 5.
    p.position.Set(R(1) * s, R(2) * s);
    p.velocity.Set(R(3) * s, R(4) * s);
    p.colour = particle_colour(I(5), R(6));
    p.category = I(7);
    // Whatever create_particle returns replaces the -1, so its own failure value, if it gives one,
    // reaches the script unchanged.
    result_set_real(result, w->particles().create_particle(p));
}
BUILTIN_ROUTINE(physics_particle_delete) {
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_delete"))
        w->particles().destroy_particle(I(0));
}
BUILTIN_ROUTINE(physics_particle_delete_region_circle) {
    CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_delete_region_circle");
    if (w == nullptr) return;
    const float s = w->scale;
    // The circle stays centred on its own origin and only gets a radius here. The transform passed
    // below carries the centre, so the position must not be put into the shape as well.
    b2CircleShape circle;
    circle.m_radius = R(2) * s;
    // A rotation of 0 leaves the shape unturned, so the transform is a pure shift to the scaled
    // point.
    w->particles().destroy_in_shape(circle, b2Transform(b2Vec2(R(0) * s, R(1) * s), b2Rot(0)));
}
BUILTIN_ROUTINE(physics_particle_delete_region_box) {
    CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_delete_region_box");
    if (w == nullptr) return;
    const float s = w->scale;
    b2PolygonShape box;
    // SetAsBox takes half extents, so arguments 2 and 3 are half the width and half the height.
    // Values of 10 and 5 clear an area 20 pixels wide and 10 high, centred on arguments 0 and 1.
    box.SetAsBox(R(2) * s, R(3) * s);
    w->particles().destroy_in_shape(box, b2Transform(b2Vec2(R(0) * s, R(1) * s), b2Rot(0)));
}
BUILTIN_ROUTINE(physics_particle_delete_region_poly) {
    CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_delete_region_poly");
    if (w == nullptr) return;
    // The outline comes from a script list holding x and y in turn. A bad handle is reported,
    // while an empty list simply deletes nothing.
    const CDS_List* list = ds_list_get(I(0));
    if (list == nullptr) return ds_report_bad_handle();
    const int32_t n = list->size();
    if (n < 1) return;
    std::vector<b2Vec2> points;
    // Entries are read in pairs, so a list of 7 values gives 3 points and the odd last one is
    // ignored. The second limit stops at the library's vertex maximum, which b2PolygonShape::Set
    // must not be given more than; further points are dropped.
    for (int32_t i = 0; i < n / 2 && i < b2_maxPolygonVertices; ++i)
        points.emplace_back(float(arg_real(list->at(2 * i), 0)) * w->scale,
                            float(arg_real(list->at(2 * i + 1), 0)) * w->scale);
    // An outline the library cannot make a polygon of holds no particle.
    if (!physics_polygon_is_sound(points)) return;
    b2PolygonShape polygon;
    // Set asserts on too few points, so the soundness test above has to come first.
    polygon.Set(points.data(), int32(points.size()));
    // The points are already in world units and world position, so the transform must change
    // nothing. b2Transform's default constructor leaves its members unset, hence the explicit
    // SetIdentity.
    b2Transform identity;
    identity.SetIdentity();
    w->particles().destroy_in_shape(polygon, identity);
}
BUILTIN_ROUTINE(physics_particle_set_flags) {
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_delete"))
        w->particles().set_flags(I(0), U(1));
}
BUILTIN_ROUTINE(physics_particle_set_category_flags) {
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_delete"))
        w->particles().set_category_flags(I(0), U(1));
}
BUILTIN_ROUTINE(physics_particle_count) {
    // A result of -1 means there is no world, which lets a script tell that apart from a world
    // holding 0 particles.
    result_set_real(result, -1);
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_count"))
        result_set_real(result, w->particles().count());
}

// Makes one routine per property of the particle system. The expression is pasted into the body,
// so it may use ps and w by those names, and it is evaluated only once a world has been found. The
// reported text is what the world check prints and is given separately from the routine's name.
#define SYSTEM_GETTER(name, reported, expression)                                  \
    BUILTIN_ROUTINE(name) {                                                        \
        result_set_real(result, -1);                                               \
        if (CPhysicsWorld* w = physics_particles_builtins_check_world(reported)) { \
            const PhysicsParticleSystem& ps = w->particles();                      \
            result_set_real(result, double(expression));                           \
        }                                                                          \
    }
// Of these values only the radius is a length, so it alone is divided by the scale. The rest are
// handed out as stored.
SYSTEM_GETTER(physics_particle_get_max_count, "physics_particle_max_count", ps.max_count)
SYSTEM_GETTER(physics_particle_get_radius, "physics_particle_radius", float(ps.radius() / w->scale))
SYSTEM_GETTER(physics_particle_get_density, "physics_particle_density", ps.density)
SYSTEM_GETTER(physics_particle_get_damping, "physics_particle_damping", ps.damping)
SYSTEM_GETTER(physics_particle_get_gravity_scale, "physics_particle_gravity_scale", ps.gravity_scale)
#undef SYSTEM_GETTER

BUILTIN_ROUTINE(physics_particle_set_max_count) {
    // The maximum goes through a method of the particle system, as the radius does, whereas
    // damping and gravity scale are plain fields written directly.
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_set_max_count"))
        w->particles().set_max_count(I(0));
}
BUILTIN_ROUTINE(physics_particle_set_radius) {
    // Converted to world units, the inverse of the division in the radius getter: 8 pixels at a
    // scale of 0.1 arrive as 0.8.
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_set_radius"))
        w->particles().set_radius(R(0) * w->scale);
}
BUILTIN_ROUTINE(physics_particle_set_density) {
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_set_radius"))
        w->particles().density = R(0);
}
BUILTIN_ROUTINE(physics_particle_set_damping) {
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_set_damping"))
        w->particles().damping = R(0);
}
BUILTIN_ROUTINE(physics_particle_set_gravity_scale) {
    // This is a plain factor without a length in it, so the world's scale does not apply.
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_set_gravity_scale"))
        w->particles().gravity_scale = R(0);
}

// ---- groups

BUILTIN_ROUTINE(physics_particle_group_begin) {
    CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_begin");
    if (w == nullptr) return;
    const float s = w->scale;
    // The reference edits the particle system's own pending definition, so values from an earlier
    // begin are overwritten field by field. The shape, point and end calls that follow go to the
    // same particle system, which is why begin has to run before them.
    ParticleGroup& d = w->particles().pending;
    d.flags = U(0);
    d.group_flags = U(1);
    d.position.Set(R(2) * s, R(3) * s);
    // Degrees become radians with the sign flipped: 90 is stored as about -1.5708.
    d.angle = -R(4) * kPhysicsParticlesBuiltinsPi / 180.0f;
    d.linear_velocity.Set(R(5) * s, R(6) * s);
    d.angular_velocity = R(7) * kPhysicsParticlesBuiltinsPi / 180.0f;
    d.colour = particle_colour(I(8), R(9));
    // Strength is passed through as given, since neither the length scale nor the angle conversion
    // applies to it.
    d.strength = R(10);
    d.category = I(11);
}
BUILTIN_ROUTINE(physics_particle_group_circle) {
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_circle"))
        w->particles().shape_circle(R(0) * w->scale);
}
BUILTIN_ROUTINE(physics_particle_group_box) {
    CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_box");
    if (w == nullptr) return;
    const float hw = R(0), hh = R(1);
    // An extent of 0 is replaced by 1 before scaling, so the substitute is one pixel and not one
    // world unit. With 0 and 12 at a scale of 0.1 the shape gets 0.1 and 1.2. Negative values are
    // not replaced.
    w->particles().shape_box((hw == 0 ? 1 : hw) * w->scale, (hh == 0 ? 1 : hh) * w->scale);
}
BUILTIN_ROUTINE(physics_particle_group_polygon) {
    // No coordinates are read here. The outline's points reach the particle system one at a time
    // through physics_particle_group_add_point.
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_polygon"))
        w->particles().shape_polygon();
}
BUILTIN_ROUTINE(physics_particle_group_add_point) {
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_add_point"))
        w->particles().add_point(R(0) * w->scale, R(1) * w->scale);
}
BUILTIN_ROUTINE(physics_particle_group_end) {
    // As with single particles, -1 stands until group_end supplies the index that the other group
    // built-ins take as their argument.
    result_set_real(result, -1);
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_end"))
        result_set_real(result, w->particles().group_end());
}
BUILTIN_ROUTINE(physics_particle_group_join) {
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_join"))
        w->particles().join_groups(I(0), I(1));
}
BUILTIN_ROUTINE(physics_particle_group_delete) {
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_delete"))
        w->particles().delete_group(I(0));
}
BUILTIN_ROUTINE(physics_particle_group_count) {
    result_set_real(result, -1);
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_count")) {
        // An index naming no group counts as 0 particles, while -1 is left for the case without a
        // world. The pointer is used at once and not kept.
        const ParticleGroup* g = w->particles().group(I(0));
        result_set_real(result, g != nullptr ? g->count : 0);
    }
}
BUILTIN_ROUTINE(physics_particle_set_group_flags) {
    // The new flags replace the old ones and are not merged with them: setting 1 and then 4 leaves
    // 4. An index naming no group is ignored without a report.
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_delete"))
        if (ParticleGroup* g = w->particles().group(I(0))) g->group_flags = U(1);
}
BUILTIN_ROUTINE(physics_particle_get_group_flags) {
    result_set_real(result, -1);
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_create")) {
        // A result of 0 can mean either that the group has no flags or that there is no such
        // group.
        const ParticleGroup* g = w->particles().group(I(0));
        result_set_real(result, g != nullptr ? double(g->group_flags) : 0);
    }
}

// The group queries: 0 for an index naming no group.
#define GROUP_QUERY(name, reported, expression)                                        \
    BUILTIN_ROUTINE(name) {                                                            \
        result_set_real(result, -1);                                                   \
        CPhysicsWorld* w = physics_particles_builtins_check_world(reported);           \
        if (w == nullptr) return;                                                      \
        const ParticleGroup* g = w->particles().group(I(0));                           \
        if (g == nullptr) return result_set_real(result, 0);                           \
        [[maybe_unused]] const ParticleGroupStats st = w->particles().group_stats(*g); \
        result_set_real(result, double(float(expression)));                            \
    }
// Each use computes the group's statistics afresh, so reading both centre coordinates calls
// group_stats twice. The expressions may name st, g and w. Lengths and speeds are divided by the
// scale and angles turn back into degrees, while mass and inertia stay in world units. Position
// and angle are read from the group itself and leave st unused.
GROUP_QUERY(physics_particle_group_get_mass, "physics_particle_group_get_mass", st.mass)
GROUP_QUERY(physics_particle_group_get_inertia, "physics_particle_group_get_inertia", st.inertia)
GROUP_QUERY(physics_particle_group_get_centre_x, "physics_particle_group_get_centre_x",
            st.centre.x / w->scale)
GROUP_QUERY(physics_particle_group_get_centre_y, "physics_particle_group_get_centre_y",
            st.centre.y / w->scale)
GROUP_QUERY(physics_particle_group_get_vel_x, "physics_particle_group_get_vel_x",
            st.linear_velocity.x / w->scale)
GROUP_QUERY(physics_particle_group_get_vel_y, "physics_particle_group_get_vel_y",
            st.linear_velocity.y / w->scale)
GROUP_QUERY(physics_particle_group_get_ang_vel, "physics_particle_group_get_x",
            st.angular_velocity * 180.0f / kPhysicsParticlesBuiltinsPi)
GROUP_QUERY(physics_particle_group_get_x, "physics_particle_group_get_x", g->position.x / w->scale)
GROUP_QUERY(physics_particle_group_get_y, "physics_particle_group_get_y", g->position.y / w->scale)
GROUP_QUERY(physics_particle_group_get_angle, "physics_particle_group_get_angle",
            g->angle * 180.0f / kPhysicsParticlesBuiltinsPi)
#undef GROUP_QUERY

// ---- data and drawing

BUILTIN_ROUTINE(physics_particle_get_data) {
    // The particle data leaves through the buffer, so this is the only result the routine sets.
    result_set_real(result, -1);
    CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_data");
    if (w == nullptr) return;
    // The range starts at 0 and its end is exclusive, so passing the count covers all particles.
    // The scale goes along with them because the system holds world units.
    if (IBuffer* buffer = check_buffer(I(0)))
        w->particles().write_data(buffer, U(1), 0, w->particles().count(), w->scale);
}
BUILTIN_ROUTINE(physics_particle_get_data_particle) {
    result_set_real(result, -1);
    CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_get_data_particle");
    if (w == nullptr) return;
    const int32_t index = I(0);
    // One particle is the range from index to index + 1, so index 5 exports 5 up to but not
    // including 6. INT32_MAX is refused because adding 1 would overflow a signed integer. The
    // buffer is looked up first, so a bad handle is reported whatever the index is.
    if (IBuffer* buffer = check_buffer(I(1)); buffer != nullptr && index < INT32_MAX)
        w->particles().write_data(buffer, U(2), index, index + 1, w->scale);
}
BUILTIN_ROUTINE(physics_particle_group_get_data) {
    result_set_real(result, -1);
    CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particle_group_get_data");
    if (w == nullptr) return;
    const ParticleGroup* g = w->particles().group(I(0));
    // The buffer is checked even when the group was not found, so a bad handle is still reported.
    // A missing group alone writes nothing and reports nothing.
    IBuffer* buffer = check_buffer(I(1));
    // A group's particles are taken as one unbroken run: first = 10 and count = 4 exports
    // particles 10 to 13.
    if (buffer != nullptr && g != nullptr)
        w->particles().write_data(buffer, U(2), g->first, g->first + g->count, w->scale);
}
BUILTIN_ROUTINE(physics_particle_draw) {
    // The arguments are the flag mask, the category, the sprite and the subimage, in that order.
    // The scale is passed so that drawing can turn world positions back into pixels.
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particles_draw"))
        physics_particles_draw(w->particles(), w->scale, U(0), I(1), I(2), I(3));
}
BUILTIN_ROUTINE(physics_particle_draw_ext) {
    if (CPhysicsWorld* w = physics_particles_builtins_check_world("physics_particles_draw")) {
        ParticleDrawStyle style;
        style.xscale = R(4);
        style.yscale = R(5);
        // The angle becomes radians with its sign kept, because the drawing code applies the
        // turning direction itself.
        style.angle = R(6) * kPhysicsParticlesBuiltinsPi / 180.0f;
        style.colour = I(7);
        // Handed over as given; physics_particles_draw_ext limits it to the range a colour byte
        // can hold.
        style.alpha = R(8);
        physics_particles_draw_ext(w->particles(), w->scale, U(0), I(1), I(2), I(3), style);
    }
}

#undef I
#undef U
#undef R

void register_physics_particle_functions(const BuiltinContext& builtins) {
    // The first number in a row is larger than the highest argument index its routine reads:
    // physics_particle_create has 8 and reads 0 to 7. Keep that true when a routine starts to read
    // another argument. Being static, the table outlives this call.
    static constexpr BuiltinEntry kEntries[] = {
        {"physics_particle_create", F_physics_particle_create, 8, 1},
        {"physics_particle_delete", F_physics_particle_delete, 1, 1},
        {"physics_particle_delete_region_circle", F_physics_particle_delete_region_circle, 3, 0},
        {"physics_particle_delete_region_box", F_physics_particle_delete_region_box, 4, 0},
        {"physics_particle_delete_region_poly", F_physics_particle_delete_region_poly, 1, 0},
        {"physics_particle_set_flags", F_physics_particle_set_flags, 2, 0},
        {"physics_particle_set_category_flags", F_physics_particle_set_category_flags, 2, 0},
        {"physics_particle_draw", F_physics_particle_draw, 4, 1},
        {"physics_particle_draw_ext", F_physics_particle_draw_ext, 9, 1},
        {"physics_particle_count", F_physics_particle_count, 0, 1},
        {"physics_particle_get_data", F_physics_particle_get_data, 2, 1},
        {"physics_particle_get_data_particle", F_physics_particle_get_data_particle, 3, 1},
        {"physics_particle_group_begin", F_physics_particle_group_begin, 12, 1},
        {"physics_particle_group_circle", F_physics_particle_group_circle, 2, 1},
        {"physics_particle_group_box", F_physics_particle_group_box, 3, 1},
        {"physics_particle_group_polygon", F_physics_particle_group_polygon, 1, 1},
        {"physics_particle_group_add_point", F_physics_particle_group_add_point, 3, 1},
        {"physics_particle_group_end", F_physics_particle_group_end, 0, 1},
        {"physics_particle_group_join", F_physics_particle_group_join, 2, 1},
        {"physics_particle_group_delete", F_physics_particle_group_delete, 1, 1},
        {"physics_particle_group_count", F_physics_particle_group_count, 1, 1},
        {"physics_particle_group_get_data", F_physics_particle_group_get_data, 3, 1},
        {"physics_particle_group_get_mass", F_physics_particle_group_get_mass, 1, 0},
        {"physics_particle_group_get_inertia", F_physics_particle_group_get_inertia, 1, 0},
        {"physics_particle_group_get_centre_x", F_physics_particle_group_get_centre_x, 1, 0},
        {"physics_particle_group_get_centre_y", F_physics_particle_group_get_centre_y, 1, 0},
        {"physics_particle_group_get_vel_x", F_physics_particle_group_get_vel_x, 1, 0},
        {"physics_particle_group_get_vel_y", F_physics_particle_group_get_vel_y, 1, 0},
        {"physics_particle_group_get_ang_vel", F_physics_particle_group_get_ang_vel, 1, 0},
        {"physics_particle_group_get_x", F_physics_particle_group_get_x, 1, 0},
        {"physics_particle_group_get_y", F_physics_particle_group_get_y, 1, 0},
        {"physics_particle_group_get_angle", F_physics_particle_group_get_angle, 1, 0},
        {"physics_particle_set_group_flags", F_physics_particle_set_group_flags, 2, 0},
        {"physics_particle_get_group_flags", F_physics_particle_get_group_flags, 1, 0},
        {"physics_particle_get_max_count", F_physics_particle_get_max_count, 0, 0},
        {"physics_particle_get_radius", F_physics_particle_get_radius, 0, 0},
        {"physics_particle_get_density", F_physics_particle_get_density, 0, 0},
        {"physics_particle_get_damping", F_physics_particle_get_damping, 0, 0},
        {"physics_particle_get_gravity_scale", F_physics_particle_get_gravity_scale, 0, 0},
        {"physics_particle_set_max_count", F_physics_particle_set_max_count, 1, 0},
        {"physics_particle_set_radius", F_physics_particle_set_radius, 1, 0},
        {"physics_particle_set_density", F_physics_particle_set_density, 1, 0},
        {"physics_particle_set_damping", F_physics_particle_set_damping, 1, 0},
        {"physics_particle_set_gravity_scale", F_physics_particle_set_gravity_scale, 1, 0},
    };
    add_builtins(builtins, kEntries);
}
