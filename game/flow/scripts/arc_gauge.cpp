// A ring gauge filled along an arc, and the instance's sprite drawn as the default drawing does.

#include <cmath>

#include "game/common/game_code.h"

namespace {

// The inner and outer vertex of the band at an angle.
void band_pair(double cx, double cy, double inner, double outer, double angle) {
    // Inner first, then outer, at every angle: the triangle strip relies on this alternation to
    // join neighbouring pairs into a band.
    call(builtin_fn::draw_vertex, cx + game::real_of(lengthdir_x(inner, angle)),
         cy + game::real_of(lengthdir_y(inner, angle)));
    call(builtin_fn::draw_vertex, cx + game::real_of(lengthdir_x(outer, angle)),
         cy + game::real_of(lengthdir_y(outer, angle)));
}

double hsv_part(int32_t part, const ScriptValue& colour) {
    return game::real_of(call(part, colour));
}

}  // namespace

// scr_draw_gauge(x, y, inner radius, width, start angle, end angle, direction, percent, colour at 0,
// colour at 100).
GAME_SCRIPT(scr_draw_gauge) {
    const double cx = game::real_of(argument[0]), cy = game::real_of(argument[1]);
    const double inner = game::real_of(argument[2]), outer = inner + game::real_of(argument[3]);
    const double start = game::real_of(argument[4]) + 360;
    double end = game::real_of(argument[5]) + 360;
    const double winding = game::real_of(argument[6]);
    double fill = game::real_of(argument[7]) * 0.01;
    // Degrees between neighbouring pairs; a smaller value gives a smoother arc and more vertices.
    self[var::forloopres] = 10;
    const ScriptValue from = argument[8], to = argument[9];
    const double hue = hsv_part(builtin_fn::color_get_hue, from);
    const double sat = hsv_part(builtin_fn::color_get_saturation, from);
    const double val = hsv_part(builtin_fn::color_get_value, from);
    // The differences are signed and the blend is linear in the hue number, not the shorter way
    // round the colour circle: from hue 0 to 80, a fill of 0.5 gives 40.
    const double hue_d = hsv_part(builtin_fn::color_get_hue, to) - hue;
    const double sat_d = hsv_part(builtin_fn::color_get_saturation, to) - sat;
    const double val_d = hsv_part(builtin_fn::color_get_value, to) - val;
    // Percentages outside 0 to 100 are held at the ends, so 130 draws a full ring and -5 an empty
    // one.
    if (ScriptValue(fill) > 1) fill = 1;
    if (ScriptValue(fill) < 0) fill = 0;
    // Puts the end on the side the gauge turns to. From 300 to 60 the angles are 660 and 420:
    // direction 1 lifts the end to 780, an arc of 120, while -1 keeps 420, an arc of 240.
    switch (int64_t(std::trunc(winding))) {
        case 1:
            if (ScriptValue(end) < start) end += 360;
            break;
        case -1:
            if (ScriptValue(end) > start) end -= 360;
            break;
        default:
            break;
    }
    const double arc = std::fabs(start - end);
    // Mode 1 is additive, so the band brightens what lies under it. The setting outlasts this
    // script, hence the return to 0 at the end.
    draw_set_blend_mode(1);
    draw_set_colour(call(builtin_fn::make_color_hsv, std::trunc(hue + hue_d * fill),
                         std::trunc(sat + sat_d * fill), std::trunc(val + val_d * fill)));
    // Kind 5 is a triangle strip.
    call(builtin_fn::draw_primitive_begin, 5);
    band_pair(cx, cy, inner, outer, start);
    // With an arc of 180 and a fill of 0.5 this is 9, so the loop sets pairs at 10 to 80 degrees
    // and the closing pair lands on 90. The strict comparison keeps that last pair from being set
    // twice.
    const double steps = std::floor(arc * fill) / game::real_of(self[var::forloopres]);
    for (self[var::i] = 1; self[var::i] < steps; self[var::i] += 1)
        band_pair(cx, cy, inner, outer,
                  start + game::real_of(self[var::i]) * game::real_of(self[var::forloopres]) * winding);
    // Above 0.98 the band closes on the end angle itself, so 99 percent already looks full.
    band_pair(cx, cy, inner, outer, ScriptValue(fill) > 0.98 ? end : start + arc * fill * winding);
    call(builtin_fn::draw_primitive_end);
    draw_set_colour(-1);
    draw_set_blend_mode(0);
    return 0;
}

// draw_self2(): the sprite at its frame, place, scale, angle, blend and alpha.
GAME_SCRIPT(draw_self2) {
    draw_sprite_ext(sprite_index(self), image_index(self), x(self), y(self), image_xscale(self),
                    image_yscale(self), image_angle(self), image_blend(self), image_alpha(self));
    return 0;
}
