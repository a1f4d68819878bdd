#pragma once
// The LED banners: a row of segment cells that fade in showing random digits, then lock one by one
// to the letters of their word from step 90, every 10 steps, each glyph flickering as it is drawn.

#include <cmath>
#include <span>

#include "game/common/game_code.h"

namespace led_banner {

struct Design {
    int32_t digits;
    int32_t letters;
    std::span<const double> offsets;  // cell positions from the view's centre column
    int cells() const { return int(offsets.size()); }
    double last_lock() const { return 90 + 10 * (cells() - 1); }
};

inline void create(Inst self, const Design& d) {
    self[var::timer] = 0;
    self[var::lock] = -1;
    for (int i = 0; i < d.cells(); ++i) {
        self[var::i] = i;
        self[var::led_spr][i] = d.digits;
        self[var::led_ind][i] = irandom_range(0, 9);
        self[var::led_alp][i] = 0;
    }
    self[var::i] = d.cells();
}

// The showing step: the count, the lock of the cell due, the scramble and the fade-in.
inline void show(Inst self, const Design& d) {
    self[var::timer] += 1;
    const double timer = std::floor(game::real_of(self[var::timer]));
    for (int k = 0; k < d.cells(); ++k)
        if (timer == 90 + 10 * k) {
            self[var::lock] = k;
            event_user(0);
        }
}

inline void scramble(Inst self, const Design& d) {
    if (!(self[var::timer] < d.last_lock())) return;
    for (int i = 0; i < d.cells(); ++i) {
        self[var::i] = i;
        if (self[var::i] > self[var::lock]) self[var::led_ind][i] = irandom_range(0, 9);
        if (self[var::led_alp][i] < 1) self[var::led_alp][i] += 0.05;
    }
    self[var::i] = d.cells();
}

inline void lock_cell(Inst self, const Design& d) {
    const int k = int(game::real_of(self[var::lock]));
    self[var::led_spr][k] = d.letters;
    self[var::led_ind][k] = k;
    self[var::led_alp][k] = 1;
}

inline void draw(Inst self, const Design& d) {
    const ScriptValue top = global[var::yview] + 80, centre = global[var::xview] + 120;
    draw_set_alpha(0.5);
    for (const double offset : d.offsets) draw_sprite(spr_led_back, 0, centre + offset, top);
    draw_set_alpha(1);
    for (int k = 0; k < d.cells(); ++k) {
        const ScriptValue flicker = random_range(0.75, 1);
        draw_sprite_ext(self[var::led_spr][k], self[var::led_ind][k], centre + d.offsets[size_t(k)], top, 1,
                        1, 0, 16777215, ScriptValue(self[var::led_alp][k]) * flicker);
    }
}

}  // namespace led_banner
