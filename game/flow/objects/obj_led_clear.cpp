// STAGE CLEAR in cyan LED cells; carried into the next room, it scrambles and fades out there.

#include "game/flow/led_banner.h"

namespace {
// Cells are 21 apart, but -21 to 21 leaves a gap of 42, which parts the two five-letter words.
constexpr double kOffsets[] = {-105, -84, -63, -42, -21, 21, 42, 63, 84, 105};
constexpr led_banner::Design kDesign{spr_led_num2, spr_led_clear, kOffsets};
}  // namespace

GAME_EVENT(obj_led_clear, Create, 0) {
    led_banner::create(self, kDesign);
    self[var::mode] = 1;
    // Step compares this with the present room to notice that the banner has been carried over.
    self[var::current_room] = room();
}

GAME_EVENT(obj_led_clear, Step, 0) {
    if (self[var::mode] == 1) {
        led_banner::show(self, kDesign);
        // The fade begins on the next step; this one still scrambles and returns.
        if (room() != self[var::current_room]) self[var::mode] = 2;
        led_banner::scramble(self, kDesign);
        return;
    }
    // Cell 0 decides for the whole banner. At 0.05 a step, a full cell takes about 20 steps to
    // fade.
    if (self[var::led_alp][0] <= 0) instance_destroy();
    for (int i = 0; i < kDesign.cells(); ++i) {
        self[var::i] = i;
        self[var::led_ind][i] = irandom_range(0, 9);
        if (self[var::led_alp][i] > 0) self[var::led_alp][i] -= 0.05;
    }
    self[var::i] = kDesign.cells();
}

GAME_EVENT(obj_led_clear, Other, 10) {
    led_banner::lock_cell(self, kDesign);
}

GAME_EVENT(obj_led_clear, Draw, 0) {
    led_banner::draw(self, kDesign);
}
