#pragma once
// Where an instance stands against the band around the view: the view itself and half a view more
// to the right and below. The bullets' alarms and the enemies' steps ask it of every instance, so
// its body is in place where they call it.

#include "game/common/game_code.h"

// The sprite's size and the position are reals, and so is the view's place, which only the camera
// writes: the tests take them as reals and compare as values do.

// The view's place, read in place, or out of line by a call that gives both.
inline VarPair view_place() {
    return pair(global[var::xview], global[var::yview]);
}
[[gnu::noinline]] inline VarPair::Reals view_place_out_of_line() {
    return view_place().reals();
}

// 1 while the caller lies strictly inside the band, else 0.
GAME_INLINE_SCRIPT(scr_isonscreen) {
    // The view's place first, both in one test: a coordinate's read may call out of line, and the
    // position and size read after it need not be kept across that call. Each is read once.
    VarPair::Reals view;
    if (!view_place().reals_in_place(view)) view = view_place_out_of_line();
    const double view_x = view.first, view_y = view.second;
    const double half_w = sprite_width(self).real() / 2;
    const double half_h = sprite_height(self).real() / 2;
    const double at_x = x(self).real();
    const double at_y = y(self).real();
    // The value is made once, where the caller's test of it can fold.
    bool inside = ScriptValue(at_x) > view_x - half_w && ScriptValue(at_x) < view_x + 360 + half_w;
    if (inside) inside = ScriptValue(at_y) > view_y - half_h && ScriptValue(at_y) < view_y + 480 + half_h;
    return inside ? 1 : 0;
}
