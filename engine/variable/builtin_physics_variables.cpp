// The phy_* built-in variables. They read and write an instance's physics body in the current
// room's physics world; this engine builds no physics world, so no instance has a body and every
// access fails silently (false, the destination and the instance unchanged).

#include "engine/variable/builtin_variable_families.h"

namespace {

bool get_without_body(CInstance*, int32_t, ScriptValue*) {
    return false;
}
bool set_without_body(CInstance*, int32_t, ScriptValue*) {
    return false;
}

#define RW(name) \
    { #name, get_without_body, set_without_body }
#define RO(name) \
    { #name, get_without_body, nullptr }
const BuiltinVariableDef kDefs[] = {
    RW(phy_rotation),
    RW(phy_position_x),
    RW(phy_position_y),
    RW(phy_angular_velocity),
    RW(phy_linear_velocity_x),
    RW(phy_linear_velocity_y),
    RW(phy_speed_x),
    RW(phy_speed_y),
    RW(phy_angular_damping),
    RW(phy_linear_damping),
    RW(phy_bullet),
    RW(phy_fixed_rotation),
    RW(phy_active),
    RO(phy_mass),
    RO(phy_inertia),
    RO(phy_com_x),
    RO(phy_com_y),
    RO(phy_speed),
    RO(phy_dynamic),
    RO(phy_kinematic),
    RO(phy_sleeping),
    RO(phy_position_xprevious),
    RO(phy_position_yprevious),
    RO(phy_collision_points),
    RO(phy_collision_x),
    RO(phy_collision_y),
    RO(phy_col_normal_x),
    RO(phy_col_normal_y),
};
#undef RO
#undef RW

}  // namespace

std::span<const BuiltinVariableDef> physics_variable_defs() {
    return kDefs;
}
