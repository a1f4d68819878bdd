// The heavy tank of stages 5 and 6 with three aimed groups of three.

#include "game/stage456_enemies/heavy_tank.h"

namespace {

constexpr double kBigtank4At[] = {15, 20, 25, 28, 31};
// Groups at aim, aim + spread and aim - spread, each as its centre, centre - 1, centre + 1.
constexpr double kBigtank4Turns1[] = {0, -1, 1, 33, 32, 34, -33, -34, -32};
constexpr double kBigtank4Turns2[] = {0, -1, 1, 28, 27, 29, -28, -29, -27};
constexpr double kBigtank4Turns3[] = {0, -1, 1, 23, 22, 24, -23, -24, -22};
constexpr heavy_tank::Design kBigtank4Design{
    .shots = 10,
    .cycle = 80,
    .at = kBigtank4At,
    .bullet = obj_bullet2,
    .levels = {{4, kBigtank4Turns1}, {4, kBigtank4Turns2}, {5, kBigtank4Turns3}},
    .sound = snd_en_shot1};

}  // namespace

GAME_EVENT(obj_bigtank4, Create, 0) {
    heavy_tank::create(self, kBigtank4Design);
}

GAME_EVENT(obj_bigtank4, Step, 0) {
    heavy_tank::run(self, kBigtank4Design);
}

GAME_EVENT(obj_bigtank4, Other, 25) {
    heavy_tank::die(self);
}
