// GAME OVER in red LED cells; it stands until its room ends.

#include "game/flow/led_banner.h"

namespace {
constexpr double kLedGameoverOffsets[] = {-84, -63, -42, -21, 21, 42, 63, 84};
constexpr led_banner::Design kLedGameoverDesign{spr_led_num, spr_led_gameover, kLedGameoverOffsets};
}  // namespace

GAME_EVENT(obj_led_gameover, Create, 0) {
    led_banner::create(self, kLedGameoverDesign);
}

GAME_EVENT(obj_led_gameover, Step, 0) {
    led_banner::show(self, kLedGameoverDesign);
    led_banner::scramble(self, kLedGameoverDesign);
}

GAME_EVENT(obj_led_gameover, Other, 10) {
    led_banner::lock_cell(self, kLedGameoverDesign);
}

GAME_EVENT(obj_led_gameover, Draw, 0) {
    led_banner::draw(self, kLedGameoverDesign);
}
