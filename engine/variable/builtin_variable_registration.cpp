// Fills the built-in variable table in its fixed order: the per-instance variables first, then the
// global ones, then the platform ones. A variable's id is its position in that order.

#include <cstring>

#include "engine/variable/builtin_variable_families.h"

namespace {

// Ids follow from the order of the adds, so a name's place here matters. With all names before it
// defined, "alarm" is added after 15 others. Inserting, removing or moving a name renumbers what
// comes after it, global and platform variables included, and anything holding the old ids would
// then reach a different variable.
constexpr const char* kInstanceOrder[] = {
    "x",
    "y",
    "xprevious",
    "yprevious",
    "xstart",
    "ystart",
    "hspeed",
    "vspeed",
    "direction",
    "speed",
    "friction",
    "gravity",
    "gravity_direction",
    "object_index",
    "id",
    "alarm",
    "solid",
    "visible",
    "persistent",
    "depth",
    "bbox_left",
    "bbox_right",
    "bbox_top",
    "bbox_bottom",
    "sprite_index",
    "image_index",
    "image_single",
    "image_number",
    "sprite_width",
    "sprite_height",
    "sprite_xoffset",
    "sprite_yoffset",
    "image_xscale",
    "image_yscale",
    "image_angle",
    "image_alpha",
    "image_blend",
    "image_speed",
    "mask_index",
    "path_index",
    "path_position",
    "path_positionprevious",
    "path_speed",
    "path_scale",
    "path_orientation",
    "path_endaction",
    "timeline_index",
    "timeline_position",
    "timeline_speed",
    "timeline_running",
    "timeline_loop",
    "async_load",
    "event_data",
    "phy_rotation",
    "phy_position_x",
    "phy_position_y",
    "phy_angular_velocity",
    "phy_linear_velocity_x",
    "phy_linear_velocity_y",
    "phy_speed_x",
    "phy_speed_y",
    "phy_angular_damping",
    "phy_linear_damping",
    "phy_bullet",
    "phy_fixed_rotation",
    "phy_active",
    "phy_mass",
    "phy_inertia",
    "phy_com_x",
    "phy_com_y",
    "phy_speed",
    "phy_dynamic",
    "phy_kinematic",
    "phy_sleeping",
    "phy_position_xprevious",
    "phy_position_yprevious",
    "phy_collision_points",
    "phy_collision_x",
    "phy_collision_y",
    "phy_col_normal_x",
    "phy_col_normal_y",
    "display_aa",
    "delta_time",
    "webgl_enabled",
    "layer",
};

// These continue the numbering of the instance names: if all 85 of those are defined, 85 entries
// come before "argument_relative". A name added at the end disturbs the fewest ids, though the
// platform variables registered afterwards still move up.
constexpr const char* kGlobalOrder[] = {
    "argument_relative",
    "argument",
    "argument0",
    "argument1",
    "argument2",
    "argument3",
    "argument4",
    "argument5",
    "argument6",
    "argument7",
    "argument8",
    "argument9",
    "argument10",
    "argument11",
    "argument12",
    "argument13",
    "argument14",
    "argument15",
    "argument_count",
    "debug_mode",
    "pointer_invalid",
    "pointer_null",
    "undefined",
    "room",
    "room_first",
    "room_last",
    "transition_kind",
    "transition_steps",
    "score",
    "lives",
    "health",
    "game_id",
    "game_guid",
    "game_display_name",
    "game_project_name",
    "game_save_id",
    "working_directory",
    "temp_directory",
    "program_directory",
    "instance_count",
    "instance_id",
    "room_width",
    "room_height",
    "room_caption",
    "room_speed",
    "room_persistent",
    "background_color",
    "background_showcolor",
    "background_colour",
    "background_showcolour",
    "background_visible",
    "background_foreground",
    "background_index",
    "background_x",
    "background_y",
    "background_width",
    "background_height",
    "background_htiled",
    "background_vtiled",
    "background_xscale",
    "background_yscale",
    "background_hspeed",
    "background_vspeed",
    "background_blend",
    "background_alpha",
    "view_enabled",
    "view_current",
    "view_visible",
    "view_xview",
    "view_yview",
    "view_wview",
    "view_hview",
    "view_xport",
    "view_yport",
    "view_wport",
    "view_hport",
    "view_angle",
    "view_hborder",
    "view_vborder",
    "view_hspeed",
    "view_vspeed",
    "view_object",
    "view_surface_id",
    "view_camera",
    "mouse_x",
    "mouse_y",
    "mouse_button",
    "mouse_lastbutton",
    "keyboard_key",
    "keyboard_lastkey",
    "keyboard_lastchar",
    "keyboard_string",
    "cursor_sprite",
    "show_score",
    "show_lives",
    "show_health",
    "caption_score",
    "caption_lives",
    "caption_health",
    "fps",
    "fps_real",
    "current_time",
    "current_year",
    "current_month",
    "current_day",
    "current_weekday",
    "current_hour",
    "current_minute",
    "current_second",
    "event_type",
    "event_number",
    "event_object",
    "event_action",
    "secure_mode",
    "error_occurred",
    "error_last",
    "application_surface",
    "font_texture_page_size",
};

// Looks a name up by its text, so a family table may hold its entries in any order without
// changing the ids that the order lists give.
const BuiltinVariableDef* find_def(const char* name) {
    // The first match wins, so a name defined in two families takes the getter and setter of the
    // one searched earlier.
    for (auto family : {instance_variable_defs(), physics_variable_defs(), global_variable_defs(),
                        room_variable_defs(), game_variable_defs(), os_variable_defs()})
        for (const BuiltinVariableDef& def : family)
            if (std::strcmp(def.name, name) == 0) return &def;
    return nullptr;
}

// A name without a definition is skipped and takes no id, so the names after it move down: if "y"
// had none, "xprevious" would be added second instead of third.
void add_in_order(std::span<const char* const> names) {
    for (const char* name : names)
        if (const BuiltinVariableDef* def = find_def(name))
            builtin_variable_add(def->name, def->getter, def->setter);
}

}  // namespace

void register_instance_variables() {
    add_in_order(kInstanceOrder);
}

// Platform variables have no order list here; they are added in the order of their family table.
// find_def searches that table too, so a platform name also put in kGlobalOrder would be added
// twice.
void register_os_variables() {
    for (const BuiltinVariableDef& def : os_variable_defs())
        builtin_variable_add(def.name, def.getter, def.setter);
}

void register_global_variables() {
    add_in_order(kGlobalOrder);
    // Coming last, the platform variables can grow or shrink in number without shifting the ids of
    // the shared ones.
    register_os_variables();
}

void builtin_variables_init() {
    // Without this, a second call would add to a table that still holds the entries of the first.
    builtin_variables_free();
    register_instance_variables();
    // Runs between the two registrations, when the table holds just the instance variables, so
    // that the mark separates them from the global ones.
    builtin_global_first_id_mark();
    register_global_variables();
}
