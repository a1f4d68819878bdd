// The stage camera: scrolls view 0 through the room and carries the on-screen kinds with it.

#include <iterator>

#include "game/common/game_code.h"

namespace {

// These are kinds, not instances, and WITH on a kind also visits its children, so listing a kind
// beside its parent would move it twice per step.
constexpr int32_t kCarried[] = {obj_player,  obj_hitbox,      obj_stock_bomb, obj_en_air,  obj_bullettarget,
                                obj_popup,   obj_player_shot, obj_expwhite,   obj_exp_ray, obj_exp_rayb,
                                obj_powerup, obj_stock_life,  obj_player_bomb};

}  // namespace

GAME_EVENT(obj_ctrl_camera, Create, 0) {
    self[var::range] = 240.0 + global[var::right_bound];
    self[var::view_width] = 240;
    self[var::spd_x_init] = global[var::spd_x];
    event_user(0);
    event_user(1);
    // With a right_bound of 60 the range is 300, the slack beside the 240-wide view is 60, and the
    // view starts 30 in.
    const ScriptValue centred = (self[var::range] - self[var::view_width]) * 0.5;
    if (global[var::use_new_renderer] > 0.5) {
        view_xview(0) = centred;
        view_yview(0) = y(self);
    } else {
        view_xview(0) = centred - global[var::x_o];
        view_yview(0) = y(self) - global[var::y_o];
    }
    script(pvl_Script_scr_view_vars);
}

// The view offsets of the renderer in use.
GAME_EVENT(obj_ctrl_camera, Other, 10) {
    if (global[var::use_new_renderer] > 0.5) {
        self[var::xo] = 0;
        self[var::yo] = 0;
    } else {
        self[var::xo] = global[var::x_o];
        self[var::yo] = global[var::y_o];
    }
}

// The kinds carried along.
GAME_EVENT(obj_ctrl_camera, Other, 11) {
    for (int i = 0; i < int(std::size(kCarried)); ++i) self[var::objects_to_scroll][i] = kCarried[i];
    // Step loops up to this stored length, so the list must be filled before the first Step.
    self[var::m_o] = call(builtin_fn::array_length_1d, self[var::objects_to_scroll]);
}

GAME_EVENT(obj_ctrl_camera, Other, 12) {}

GAME_EVENT(obj_ctrl_camera, Step, 2) {
    if (instance_exists(obj_player))
        self[var::player_rp] = x(on(obj_player)) - x(self);
    else
        self[var::player_rp] = self[var::range] / 2.0;
    self[var::player_pc] = self[var::player_rp] / self[var::range];
    self[var::max_width] = self[var::range] - self[var::view_width];
    const int count = int(self[var::m_o].real());
    // The carried kinds, then the camera, move by the scroll speed of an axis.
    const auto carry = [&](int32_t speed, const auto& axis) {
        if (global[speed] == 0) return;
        for (int i = 0; i < count; ++i) {
            const ScriptValue step = global[speed];
            // Inside the block self is the visited instance; after it, self is the camera again.
            WITH(self[var::objects_to_scroll][i]) {
                axis(self) += step;
            }
        }
        axis(self) += global[speed];
    };
    carry(var::spd_x, [](Inst who) { return x(who); });
    carry(var::spd_y, [](Inst who) { return y(who); });
    // Read after the move, so the speed chosen here acts from the next step. If the camera is 0.4
    // left of the bound, the speed becomes 0.4 and lands on it exactly; farther out it is capped
    // at 1.
    const ScriptValue camera_x = x(self);
    if (camera_x < global[var::left_bound])
        global[var::spd_x] = call(builtin_fn::min, global[var::left_bound] - camera_x, 1);
    else if (camera_x <= global[var::right_bound])
        global[var::spd_x] = self[var::spd_x_init];
    else
        global[var::spd_x] = 0.0 - call(builtin_fn::min, camera_x - global[var::right_bound], 1);
    // Refreshes xo and yo, which the target below subtracts.
    event_user(0);
    self[var::formula] =
        x(self) + call(builtin_fn::round, self[var::player_pc] * self[var::max_width]) - self[var::xo];
    const ScriptValue target = self[var::formula];
    // Eases by at most 2 per step, and min prevents overshoot: a gap of 0.5 closes in one step.
    if (view_xview(0) < target) view_xview(0) += call(builtin_fn::min, target - view_xview(0), 2);
    if (view_xview(0) > target) view_xview(0) -= call(builtin_fn::min, view_xview(0) - target, 2);
    view_yview(0) = y(self) - self[var::yo];
}

// An empty Draw event replaces the default drawing, so the camera shows no sprite.
GAME_EVENT(obj_ctrl_camera, Draw, 0) {}
