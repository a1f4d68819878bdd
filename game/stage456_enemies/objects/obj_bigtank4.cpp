// The heavy tank of stages 5 and 6 with three aimed groups of three.

#include "game/stage456_enemies/heavy_tank.h"

namespace {

constexpr double kAt[] = {15, 20, 25, 28, 31};
// Groups at aim, aim + spread and aim - spread, each as its centre, centre - 1, centre + 1.
constexpr double kTurns1[] = {0, -1, 1, 33, 32, 34, -33, -34, -32};
constexpr double kTurns2[] = {0, -1, 1, 28, 27, 29, -28, -29, -27};
constexpr double kTurns3[] = {0, -1, 1, 23, 22, 24, -23, -24, -22};
constexpr heavy_tank::Design kDesign{.shots = 10,
                                     .cycle = 80,
                                     .at = kAt,
                                     .bullet = obj_bullet2,
                                     .levels = {{4, kTurns1}, {4, kTurns2}, {5, kTurns3}},
                                     .sound = snd_en_shot1};

}  // namespace

GAME_EVENT(obj_bigtank4, Create, 0) {
    heavy_tank::create(self, kDesign);
}

GAME_EVENT(obj_bigtank4, Step, 0) {
    heavy_tank::run(self, kDesign);
}

GAME_EVENT(obj_bigtank4, Other, 25) {
    heavy_tank::die(self);
}
