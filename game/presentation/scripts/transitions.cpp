// Room transitions: the launcher and the tile wipe that covers the screen while the room changes.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "game/common/game_code.h"

// scr_trans(room, mode, sprite or colour, speed in, speed out, delay): starts a transition unless
// one is running.
GAME_SCRIPT(scr_trans) {
    // A request made during a transition is dropped, so the running one keeps its inputs and
    // nextroom keeps its target.
    if (instance_exists(obj_trans)) return 0;
    const ScriptValue trans = instance_create(global[var::xview], global[var::yview], obj_trans);
    // The inputs are written after the Create event has run, so that event can't read them yet.
    on(trans)[var::input_room] = argument[0];
    on(trans)[var::input_mode] = argument[1];
    on(trans)[var::input_sprite] = argument[2];
    on(trans)[var::input_speed1] = argument[3];
    on(trans)[var::input_speed2] = argument[4];
    on(trans)[var::input_delay] = argument[5];
    global[var::nextroom] = on(trans)[var::input_room];
    return 0;
}

namespace {

// A grid of 10 by 10 tiles, each 24 by 32 pixels, fills the 240 by 320 screen. Tiles are numbered
// from 1 along the rows: tile n = row * 10 + col, with row 0 to 9 and col 1 to 10, so tile 100 is
// row 9, col 10.
constexpr int kTiles = 100;
constexpr double kTransitionsWhite = 16777215;

// The tiles of each picture, by tile number.
constexpr int kPictureQZ[] = {2,  3,  4,  5,  11, 12, 16, 21, 22, 26, 31, 32, 36, 37, 38,
                              39, 40, 41, 42, 44, 46, 49, 50, 51, 52, 55, 58, 59, 62, 63,
                              64, 66, 67, 68, 76, 77, 86, 87, 96, 97, 98, 99, 100};
constexpr int kPictureThree[] = {1,  2,  3,  4,  7,  8,  9,  11, 17, 20, 21, 22, 23, 27, 28, 29, 31, 37,
                                 40, 41, 42, 43, 44, 47, 48, 49, 54, 55, 56, 57, 65, 66, 75, 85, 95};
constexpr int kPictureFace[] = {1,  2,  9,  10, 11, 14, 17, 20, 24, 27, 34, 37, 44, 47,
                                62, 69, 73, 78, 81, 84, 85, 86, 87, 90, 91, 92, 99, 100};

// The array length is deduced, so pictures can have different numbers of tiles without a separate
// count.
template <size_t N>
bool in_picture(const int (&picture)[N], int n) {
    for (const int tile : picture)
        if (tile == n) return true;
    return false;
}

// Steps along rows and columns to the nearest corner of the grid: 0 at a corner, 8 at the four
// centre tiles. For row 4, col 5 the column offset is 4, giving 4 + 4 = 8.
int corner_distance(int row, int col) {
    const int c = col - 1;
    return std::min(std::min(row + c, row + (9 - c)), std::min((9 - row) + c, (9 - row) + (9 - c)));
}

// Gives the turn in which a tile starts to move, from 1 to at most 10. The patterns must stay
// within 10, because late_wave() begins at 11 to put picture tiles after them. Even and odd
// patterns come in pairs that run in opposite order.
int wave_of(int pattern, int row, int col) {
    const bool even_row = row % 2 == 0, even_col = col % 2 == 0;
    switch (pattern) {
        case 0:
            return 1 + corner_distance(row, col);
        case 1:
            return 9 - corner_distance(row, col);
        case 2:
            // Neighbouring rows sweep in opposite directions: in col 1, row 0 has wave 1 and row 1
            // has wave 10.
            return even_row ? col : 11 - col;
        case 3:
            return even_row ? 11 - col : col;
        case 4:
            return even_col ? row + 1 : 10 - row;
        case 5:
            return even_col ? 10 - row : row + 1;
        case 6:
            return 1 + std::abs(row - (col - 1));
        case 7:
            return 10 - std::abs(row - (col - 1));
        default: {
            // Waves spread from the two top middle tiles, starting at 1, and from the two bottom
            // corners, starting at 6. A tile takes whichever reaches it first; the fronts meet at
            // wave 10, for example at row 9, col 5.
            const int top = std::min(row + std::abs(col - 5), row + std::abs(col - 6));
            const int bottom = std::min((9 - row) + std::abs(col - 1), (9 - row) + std::abs(col - 10));
            const int w = std::min(1 + top, 6 + bottom);
            return pattern == 8 ? w : 11 - w;
        }
    }
}

// Chooses which of the two paired sprites a tile uses. Variant 0 is a checkerboard with tiles 1
// and 100 forced to the secondary sprite, variant 1 fills odd rows and alternates in even ones,
// and the others are secondary throughout, so that the picture stands out in the primary sprite.
bool secondary_tile(int variant, int row, int col, int n) {
    const bool even_row = row % 2 == 0, even_col = col % 2 == 0;
    if (variant == 0) return even_row == even_col || n == 1 || n == 100;
    if (variant == 1) {
        if (!even_row) return true;
        return (row == 0 || row == 4 || row == 8) ? !even_col : even_col;
    }
    return true;
}

bool picture_tile(int variant, int n) {
    if (variant == 2) return in_picture(kPictureQZ, n);
    if (variant == 3) return in_picture(kPictureThree, n);
    if (variant == 4) return in_picture(kPictureFace, n);
    return false;
}

int late_wave(int row, bool reversed) {
    const int from_edge = std::min(row, 9 - row);  // 0 for rows 0 and 9 ... 4 for rows 4 and 5
    // Rows go from the outer edges inwards, waves 11 to 15, or from the middle outwards when
    // reversed.
    return reversed ? 15 - from_edge : 11 + from_edge;
}

// The list may hold at most 10 values, the size of the argument array; the pattern choice uses all
// ten.
int choose_int(std::initializer_list<double> values) {
    ScriptValue arguments[10];
    int count = 0;
    for (const double value : values) arguments[count++] = value;
    return int(game::real_of(code::call_values(builtin_fn::choose, count, arguments)));
}

// Picks a random look and fills the per-tile arrays, indexed from 1. It needs the sprites that
// qztrans2_scr(0) stores in img.
void set_up_wipe(code::Inst self) {
    const int pair = choose_int({1, 2, 7});
    const int pattern = choose_int({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const int variant = choose_int({0, 1, 2, 3, 4});
    const int order = choose_int({0, 1});
    int axis = 0;
    if (pattern == 2 || pattern == 3)
        axis = 1;
    else if (pattern == 0 || pattern == 1 || pattern == 6 || pattern == 7)
        axis = choose_int({0, 1});
    int mirror = 0;
    // Mirroring is limited to variants 0 and 1, which have no picture that it would turn round.
    if ((pattern == 6 || pattern == 7) && variant <= 1) mirror = choose_int({1, 0});
    if ((pattern == 8 || pattern == 9) && variant <= 1) mirror = choose_int({2, 0});
    self[var::qztr_imwh] = pair;
    self[var::qztr_imwh2] = pair == 1 ? 5 : pair == 2 ? 6 : 8;
    self[var::qztr_xphase] = 0;
    self[var::qztr_endx] = 0;
    self[var::qztr_ind] = 0;
    self[var::qztr_timer] = 0;
    self[var::qztr_ttime2] = 3;
    // Frames per wave. Picture variants have up to 15 waves instead of 10, so they use the shorter
    // step: the last wave starts at 15 * 3 = 45, against 10 * 4 = 40.
    self[var::qztr_ttime] = variant >= 2 ? 3 : 4;
    self[var::qztr_scxr] = 0.075;
    // Positions are tile centres, half a tile in from the edge. Mirroring changes where tiles are
    // placed, not their numbers, so waves and sprites are reflected with them.
    const double x0 = mirror == 1 ? 228 : 12, y0 = mirror == 2 ? 304 : 16;
    const double dx = mirror == 1 ? -24 : 24, dy = mirror == 2 ? -32 : 32;
    const ScriptValue primary = self[var::img][pair];
    const ScriptValue secondary = self[var::img][int(self[var::qztr_imwh2].real())];
    double tile_x = x0, tile_y = y0;
    int row = 0, col = 0;
    for (int n = 1; n <= kTiles; ++n) {
        ++col;
        int wave = wave_of(pattern, row, col);
        const bool picture = picture_tile(variant, n);
        self[var::timg][n] = secondary_tile(variant, row, col, n) && !picture ? secondary : primary;
        if (picture) wave = late_wave(row, order == 1);
        self[var::twch][n] = wave;
        self[var::txx][n] = tile_x;
        self[var::tyy][n] = tile_y;
        self[var::tscok][n] = 0;
        // tsct names the scale that moves: 0 for x, 1 for y, 2 for both. A scale that doesn't move
        // starts at 1, and the moving one at 0 keeps the tile invisible until its wave.
        if (picture) {
            self[var::tsct][n] = 2;
            self[var::tscx][n] = 0;
            self[var::tscy][n] = 0;
        } else if (axis == 0) {
            self[var::tsct][n] = 0;
            self[var::tscx][n] = 0;
            self[var::tscy][n] = 1;
        } else {
            self[var::tsct][n] = 1;
            self[var::tscx][n] = 1;
            self[var::tscy][n] = 0;
        }
        tile_x += dx;
        if (col == 10) {
            col = 0;
            ++row;
            tile_x = x0;
            tile_y += dy;
        }
    }
    self[var::qztr_tnum] = kTiles;
    self[var::qztr_start] = 1;
}

// Draws each tile, then advances it. tscok goes 0 hidden, 1 grown, 2 released for shrinking, 3
// gone, while qztr_xphase goes 0 covering, 1.1 covered, 1 told to go on, 2 uncovering, 3 finished.
void wipe_frame(code::Inst self) {
    const int count = int(self[var::qztr_tnum].real());
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    const ScriptValue phase = self[var::qztr_xphase];
    const ScriptValue timer = self[var::qztr_timer], step = self[var::qztr_scxr];
    const ScriptValue frame = call(builtin_fn::floor, self[var::qztr_ind]);
    int k = 0;
    for (int i = 1; i <= count; ++i) {
        const ScriptValue sprite = self[var::timg][i];
        const double frames = game::real_of(sprite_get_number(sprite));
        // The sprites share one frame counter, so it is wrapped to each sprite's own length. A
        // sprite without frames uses 0, since fmod by zero gives no number.
        const double shown = frames >= 1 ? std::fmod(frame.real, frames) : 0;
        draw_sprite_ext(sprite, shown, xv + self[var::txx][i], yv + self[var::tyy][i], self[var::tscx][i],
                        self[var::tscy][i], 0, kTransitionsWhite, 1);
        const ScriptValue state = self[var::tscok][i];
        // k counts tiles that finished in an earlier call, because the scale changes come further
        // down. The full cover has therefore been drawn once before the phase moves on.
        if (state == 3 && phase == 2) ++k;
        if (state == 1 && phase == 2) self[var::tscok][i] = 2;
        if (self[var::tscok][i] == 1 && phase < 1) ++k;
        const bool due = timer >= self[var::twch][i] * self[var::qztr_ttime];
        const int axis = int(self[var::tsct][i].real());
        if (due && self[var::tscok][i] == 0 && phase == 0) {
            if (axis != 1) self[var::tscx][i] += step;
            if (axis != 0) self[var::tscy][i] += step;
            const Var grown = axis == 0 ? self[var::tscx][i] : self[var::tscy][i];
            // Steps of 0.075 overshoot: 14 of them make 1.05, so the scale is set to exactly 1.
            // The shrinking branch stops at 0 for the same reason, as a negative scale would draw
            // the tile mirrored.
            if (grown >= 1) {
                if (axis != 1) self[var::tscx][i] = 1;
                if (axis != 0) self[var::tscy][i] = 1;
                self[var::tscok][i] = 1;
            }
        } else if (due && self[var::tscok][i] == 2 && phase == 2) {
            if (axis != 1) self[var::tscx][i] -= step;
            if (axis != 0) self[var::tscy][i] -= step;
            const Var shrunk = axis == 0 ? self[var::tscx][i] : self[var::tscy][i];
            if (shrunk <= 0) {
                if (axis != 1) self[var::tscx][i] = 0;
                if (axis != 0) self[var::tscy][i] = 0;
                self[var::tscok][i] = 3;
            }
        }
    }
    self[var::qztr_ind] += self[var::qztr_imsp];
    if (self[var::qztr_ind] >= self[var::qztr_immx]) self[var::qztr_ind] = 0;
    self[var::qztr_timer] += 1;
    if (self[var::qztr_xphase] == 0 && k >= count && self[var::qztr_endx] == 0) self[var::qztr_endx] = 1;
    // The timer keeps running during the hold and was raised just above, so with qztr_chdel at 1
    // the first call that sees phase 1 starts the uncovering. Resetting it to 0 makes the tiles
    // leave in the same wave order as they came.
    if (self[var::qztr_xphase] == 1 && self[var::qztr_timer] >= self[var::qztr_chdel]) {
        self[var::qztr_xphase] = 2;
        self[var::qztr_timer] = 0;
    }
    if (self[var::qztr_xphase] == 2 && k >= count) {
        self[var::qztr_xphase] = 3;
        self[var::qztr_endx] = 2;
    }
    if (self[var::qztr_endx] == 1) {
        self[var::qztr_endx] = 0;
        self[var::qztr_timer] = 0;
        // 1.1 matches none of the phase tests here, so the screen stays covered until qztr_xphase
        // is set to 1 from outside this function.
        self[var::qztr_xphase] = 1.1;
    }
}

}  // namespace

// qztrans2_scr(kind): 0 resets the wipe; 1 sets it up on its first call, then draws and advances
// it one frame.
GAME_SCRIPT(qztrans2_scr) {
    const ScriptValue kind = argument[0];
    if (kind == 0) {
        self[var::tr_start] = 0;
        // Clearing this makes the next call with kind 1 choose a new pattern.
        self[var::qztr_start] = 0;
        self[var::qztr_imsp] = 0.5;
        self[var::img][1] = qztile_img;
        self[var::img][2] = qztile2_img;
        self[var::img][5] = qztile_c_img;
        self[var::img][6] = qztile_d_img;
        self[var::img][7] = qztile4_img;
        self[var::img][8] = qztile4a_img;
        self[var::qztr_immx] = sprite_get_number(self[var::img][8]);
        self[var::qztr_scrwid] = 240;
        self[var::qztr_scrhi] = 320;
        self[var::qztr_xphase] = 0;
        self[var::qztr_endx] = 0;
        self[var::qztr_chdel] = 1;
        image_speed(self) = 0.25;
    } else if (kind == 1) {
        // set_up_wipe() sets qztr_start to 1, so the first frame is drawn in the same call.
        if (self[var::qztr_start] == 0) set_up_wipe(self);
        if (self[var::qztr_start] == 1) wipe_frame(self);
    }
    return 0;
}
