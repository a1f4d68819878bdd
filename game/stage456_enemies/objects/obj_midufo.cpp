// The medium saucer of stages 4 and 6: eight fans of five or seven bullets along its locked aim.

#include "game/stage456_enemies/large_saucer.h"

namespace {

struct Pair {
    double speed, turn;
};
// The outer bullets are slower, so each fan spreads into an arrowhead as it flies. Rows 1 and 2
// fill five of the seven places; the rest are zero.
constexpr Pair kMidufoFans[3][7] = {{{4, 0}, {3.5, -2}, {3.5, 2}, {3, -4}, {3, 4}},
                                    {{4, 0}, {3.5, -3}, {3.5, 3}, {3, -6}, {3, 6}},
                                    {{4, 0}, {3.5, -3}, {3.5, 3}, {3, -6}, {3, 6}, {3, -24}, {3, 24}}};
// Keeps the loop off the zero-filled places, which would otherwise be fired as bullets of speed 0.
constexpr int kCounts[3] = {5, 5, 7};

void fan(Inst self, int level) {
    for (int k = 0; k < kCounts[level - 1]; ++k) {
        const Pair& p = kMidufoFans[level - 1][k];
        volley::fire_one(
            self, {.object = obj_bullet2, .speed = p.speed, .turn = p.turn, .from = {.aim = var::made}});
    }
}

constexpr large_saucer::Design kMidufoDesign{.fire_volley = fan, .wreck = obj_midufofried, .coin_passes = 1};

}  // namespace

GAME_EVENT(obj_midufo, Create, 0) {
    saucer::create(self, 90, 1.5);
    self[var::shot_timer] = 0;
    // One is spent per fan fired; a tick with the target nearer than half the saucer's width
    // spends none.
    self[var::num_of_shots] = 8;
    self[var::mode] = 1;
    for (const int32_t v : {var::lock, var::movement, var::made, var::thr_timer}) self[v] = 0;
}

GAME_EVENT(obj_midufo, Step, 0) {
    large_saucer::step(self, kMidufoDesign);
}

GAME_EVENT(obj_midufo, Other, 25) {
    large_saucer::die(self, kMidufoDesign);
}
