// GAME OVER in red LED cells; it stands until its room ends.

#include "game/flow/led_banner.h"

namespace {
constexpr double kOffsets[] = {-84, -63, -42, -21, 21, 42, 63, 84};
constexpr led_banner::Design kDesign{spr_led_num, spr_led_gameover, kOffsets};
}  // namespace

GAME_EVENT(obj_led_gameover, Create, 0) {
    led_banner::create(self, kDesign);
}

GAME_EVENT(obj_led_gameover, Step, 0) {
    led_banner::show(self, kDesign);
    led_banner::scramble(self, kDesign);
}

GAME_EVENT(obj_led_gameover, Other, 10) {
    led_banner::lock_cell(self, kDesign);
}

GAME_EVENT(obj_led_gameover, Draw, 0) {
    led_banner::draw(self, kDesign);
}
