// The title animation: the picture, eight bursting bricks, the veil, the logo popping up over a
// scrolling mechanical backdrop; shot skips to the end.

#include "game/common/game_code.h"

namespace {

// Plays the title sequence with two qztitle_obj instances that share one script and are told apart
// by start. Mode 2 creates both: one runs logo() and shows just the full picture while its phase
// is 0, the other goes from bricks_waiting() to bricks_bursting(). Once half the bricks are
// flying, the brick instance sets the logo instance's phase to 1 through other_tt. The logo then
// moves by itself through the black veil (1) and the backdrop fade-in (2) to the finished state
// (3), which mode 5 reports.
constexpr double kTitleAnimationWhite = 16777215;
// Blend colour of the second backdrop draw in logo(), with 64 in each channel, so that layer shows
// the tile at about a quarter of its brightness.
constexpr double kDarkGrey = 4210752;

// Mode 0: the state of a new instance.
void set_up(code::Inst self) {
    self[var::img][1] = ttlogsect_img;
    self[var::img][2] = ttlogfull_img;
    self[var::img][4] = ttmech2_img;
    self[var::img][5] = ttbrick_img;
    self[var::img][6] = ttmech2fl_img;
    self[var::bgwid] = call(builtin_fn::sprite_get_width, self[var::img][4]);
    self[var::bghi] = call(builtin_fn::sprite_get_height, self[var::img][4]);
    // Highest subimage number, not the count, because bricks_waiting() rounds a random value
    // between 0 and this.
    self[var::brim_max] = sprite_get_number(self[var::img][5]) - 1.0;
    self[var::br_num] = 8;
    self[var::bgrep_x] = 4;
    self[var::bgrep_y] = 5;
    self[var::start] = 0;
    self[var::bgxadd] = 0;
    self[var::bgyadd] = 0;
    self[var::brate] = 0.075;
    self[var::abs_scrhi] = 320;
    self[var::abs_scrwid] = 240;
    self[var::brtimer] = 0;
    self[var::phase] = 0;
    self[var::brfalph] = 0;
    self[var::other_tt] = 0;
    self[var::other_chk] = 0;
    self[var::skip] = 0;
    self[var::oscale] = 0.75;
    self[var::oalpha] = 1;
    self[var::bgalpha] = 0;
    self[var::bgimmx] = sprite_get_number(self[var::img][6]) - 1.0;
    self[var::bgind] = 0;
    // Strength of the dark layer over the backdrop. It starts full, and bg2ph 0 makes it fall
    // first.
    self[var::bgalph2] = 1;
    self[var::bg2ph] = 0;
    self[var::scrmidx] = self[var::abs_scrwid] / 2.0;
    self[var::scrmidy] = self[var::abs_scrhi] / 2.0;
}

// The bricks, waiting: set up on the first Draw, burst at the 60th or on a skip.
void bricks_waiting(code::Inst self) {
    self[var::brtimer] += 1;
    // Runs on the first call alone. Positions are kept relative to the view and the view corner is
    // added when drawing, so the bricks follow a view that moves.
    if (self[var::brtimer] == 1) {
        const double xx = self[var::abs_scrwid].real() / 2;
        self[var::ystx] = self[var::abs_scrhi] / 2.0 - 70.0;
        const ScriptValue ystx = self[var::ystx];
        const int count = int(self[var::br_num].real());
        for (int i = 1; i <= count; ++i) {
            // The side is drawn before the spread, the way before the turn's size, as the script reads.
            const ScriptValue side = choose(1, -1);
            const ScriptValue px = xx + side * random(50);
            const ScriptValue py = ystx + random_range(-40, 70);
            self[var::brim][i] = call(builtin_fn::round, random(self[var::brim_max].real()));
            self[var::brxx][i] = px;
            self[var::bryy][i] = py;
            self[var::brsc][i] = random(0.25) + 0.25;
            self[var::brscr][i] = random(0.5) + 0.5;
            // Each brick flies directly away from the centre of the burst, at (120, 90) on the 240
            // by 320 screen. The spread puts bricks at x 70 to 170 and y 50 to 160.
            self[var::brdr][i] = point_direction(xx, ystx, px, py);
            self[var::brsp][i] = random(5) + 3.0;
            self[var::bralph][i] = 1;
            self[var::brrot][i] = random(360);
            const ScriptValue way = choose(1, -1);
            self[var::brrotx][i] = way * random(3);
            self[var::brok][i] = 0;
            // Bricks go off five frames apart: brick 1 at 0, brick 2 at 5, brick 8 at 35.
            self[var::brtm][i] = (i - 1) * 5.0;
        }
    }
    if (self[var::brtimer] == 60 || self[var::skip] == 1) {
        self[var::start] = 2;
        // The same counter now times the burst, so it must restart at 0 to match brick 1's start
        // time. Mode 1 tests start again after this function, so the first burst frame runs in the
        // same call.
        self[var::brtimer] = 0;
    }
}

// Draws from back to front: full picture, veil, backdrop tiles, logo. The counters move on after
// the drawing that uses them, so most steps show on the next frame.
void logo(code::Inst self) {
    if (self[var::skip] == 1) {
        // The value 2 marks the skip as used: this block doesn't run again, and mode 4 changes
        // skip only when it is 0.
        self[var::skip] = 2;
        self[var::phase] = 3;
        self[var::brfalph] = 1;
        self[var::bgalpha] = 1;
        self[var::oscale] = 1;
    }
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    // Placed on the view like the rest, so it lines up whatever the view's corner.
    draw_sprite(self[var::img][2], 0, xv + self[var::scrmidx], yv + self[var::scrmidy]);
    if (self[var::phase] == 1 || self[var::phase] == 2) {
        draw_set_colour(0);
        draw_set_alpha(self[var::brfalph]);
        draw_rectangle(xv, yv, xv + self[var::abs_scrwid], yv + self[var::abs_scrhi], 0);
        draw_set_colour(kTitleAnimationWhite);
        draw_set_alpha(1);
        // The veil needs about 50 frames to turn opaque at 0.02 each. Phase 2 keeps drawing it at
        // full strength while the backdrop fades in over it.
        if (self[var::brfalph] < 1 && self[var::phase] == 1) {
            self[var::brfalph] += 0.02;
            if (self[var::brfalph] >= 1) self[var::phase] = 2;
        }
    }
    if (!(self[var::phase] >= 1)) return;
    // The grid begins one tile left of and above the view, so the growing scroll offset doesn't
    // uncover the left or top edge.
    ScriptValue tile_x = xv - self[var::bgwid] + self[var::bgxadd];
    const int columns = int(self[var::bgrep_x].real()), rows = int(self[var::bgrep_y].real());
    const ScriptValue frame = call(builtin_fn::floor, self[var::bgind]);
    for (int c = 0; c < columns; ++c) {
        ScriptValue tile_y = yv - self[var::bghi] + self[var::bgyadd];
        for (int r = 0; r < rows; ++r) {
            draw_sprite_ext(ttmech2_img, -1, tile_x, tile_y, 1, 1, 0, kTitleAnimationWhite,
                            self[var::bgalpha]);
            // Darkens the tile just drawn. Multiplying by bgalpha keeps this layer from showing
            // before the backdrop itself has faded in.
            draw_sprite_ext(ttmech2_img, -1, tile_x, tile_y, 1, 1, 0, kDarkGrey,
                            self[var::bgalph2] * self[var::bgalpha]);
            draw_sprite_ext(ttmech2fl_img, frame, tile_x, tile_y, 1, 1, 0, kTitleAnimationWhite,
                            self[var::bgalpha]);
            tile_y = tile_y + self[var::bghi];
        }
        tile_x = tile_x + self[var::bgwid];
    }
    self[var::bgind] += 0.25;
    // bgimmx is the last subimage, so the wrap comes at the subimage count. At 0.25 a frame, each
    // subimage stays for four frames.
    if (self[var::bgind] >= self[var::bgimmx] + 1.0) self[var::bgind] = 0;
    self[var::bgxadd] += 1;
    // An offset of one whole tile looks the same as an offset of 0, so the reset causes no visible
    // jump.
    if (self[var::bgxadd] >= self[var::bgwid]) self[var::bgxadd] = 0;
    self[var::bgyadd] += 1;
    if (self[var::bgyadd] >= self[var::bghi]) self[var::bgyadd] = 0;
    if (self[var::phase] == 2) {
        self[var::bgalpha] += 0.02;
        if (self[var::bgalpha] >= 1) self[var::phase] = 3;
    }
    ScriptValue dx = 0, dy = 0;
    // The logo shakes by up to 4 pixels while it grows. Going from 0.75 to 1 at 0.0075 a frame
    // takes about 34 frames.
    if (self[var::oscale] < 1) {
        dx = random_range(4, -4);
        dy = random_range(4, -4);
    }
    draw_sprite_ext(self[var::img][1], 0, xv + dx + self[var::scrmidx], yv + dy + self[var::scrmidy] - 80.0,
                    self[var::oscale], self[var::oscale], 0, kTitleAnimationWhite, self[var::oalpha]);
    if (self[var::oscale] < 1) self[var::oscale] += 0.0075;
    // Pulses the dark layer: bg2ph 0 lowers it, 2 raises it, about 50 frames each way. 1 and 3 are
    // turning points that the last two tests replace within the same call, so a call ends with 0
    // or 2.
    if (self[var::bg2ph] == 2) {
        self[var::bgalph2] += 0.02;
        if (self[var::bgalph2] >= 1) self[var::bg2ph] = 3;
    }
    if (self[var::bg2ph] == 0) {
        self[var::bgalph2] -= 0.02;
        if (self[var::bgalph2] <= 0) self[var::bg2ph] = 1;
    }
    if (self[var::bg2ph] == 3) self[var::bg2ph] = 0;
    if (self[var::bg2ph] == 1) self[var::bg2ph] = 2;
}

// Draws and moves the bricks for one frame, sets off the explosion of each brick that is due,
// wakes the logo, and destroys the instance when the last brick has faded.
void bricks_bursting(code::Inst self) {
    if (self[var::skip] == 1) instance_destroy();
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    const ScriptValue width = self[var::abs_scrwid];
    // A larger depth is drawn further back. With the bricks at depth d, explosions lie at d + 1
    // and the logo instance, moved back by mode 2, at d + 2.
    const ScriptValue burst_depth = depth(self) + 1.0;
    const int count = int(self[var::br_num].real());
    int finished = 0, flying = 0;
    for (int i = 1; i <= count; ++i) {
        self[var::i] = i;
        const ScriptValue px = self[var::brxx][i] + xv, py = self[var::bryy][i] + yv;
        // The equality test is met exactly once per brick, since brtimer counts up by 1 from 0 and
        // the start times are whole numbers. The brick itself appears one frame later, when the
        // timer has passed its start time.
        if (self[var::brok][i] == 0 && self[var::brtimer] == self[var::brtm][i]) {
            script(pvl_Script_scr_playsnd, snd_fyouboom, 1);
            script(pvl_Script_qztitle_scr, 3, px, py, burst_depth);
            for (int k = 0; k < 2; ++k) {
                const ScriptValue ex = xv + random(width.real);
                const ScriptValue ey = yv + random(width.real);
                script(pvl_Script_qztitle_scr, 3, ex, ey, burst_depth);
            }
        }
        if (self[var::brok][i] == 0 && self[var::brtimer] > self[var::brtm][i]) {
            ++flying;
            draw_sprite_ext(self[var::img][5], self[var::brim][i], px, py, self[var::brsc][i],
                            self[var::brsc][i], self[var::brrot][i], kTitleAnimationWhite,
                            self[var::bralph][i]);
            self[var::brxx][i] += lengthdir_x(self[var::brsp][i], self[var::brdr][i]);
            self[var::bryy][i] += lengthdir_y(self[var::brsp][i], self[var::brdr][i]);
            self[var::brrot][i] += self[var::brrotx][i];
            self[var::brsc][i] += self[var::brate] * self[var::brscr][i];
            // Fading begins past scale 1.75 and takes about 20 frames. A brick starting at 0.25
            // with the slowest growth, 0.0375 a frame, needs about 40 frames to get there.
            if (self[var::brsc][i] > 1.75) self[var::bralph][i] -= 0.05;
            if (self[var::bralph][i] <= 0) self[var::brok][i] = 1;
        }
        if (self[var::brok][i] == 1) ++finished;
    }
    // With 8 bricks this is met when the fourth one flies, at brtimer 16. other_chk makes it
    // happen once; a repeat would throw the logo back to phase 1 after it had moved on.
    if (flying >= self[var::br_num].real() / 2 && self[var::other_chk] == 0) {
        if (instance_exists(self[var::other_tt])) on(self[var::other_tt])[var::phase] = 1;
        self[var::other_chk] = 1;
    }
    if (finished >= count) instance_destroy();
    self[var::brtimer] += 1;
}

}  // namespace

// qztitle_scr(mode, a1, a2, a3): 0 set-up, 1 one frame, 2 start, 3 one explosion, 4 skip,
// 5 finished?
GAME_SCRIPT(qztitle_scr) {
    const ScriptValue mode = argument[0];
    if (!game::is_number(mode)) return 0;
    if (mode == 0) set_up(self);
    if (mode == 1) {
        // The three tests run in sequence rather than as alternatives, so a change of start from 0
        // to 2 takes effect in this call.
        if (self[var::start] == 0) bricks_waiting(self);
        if (self[var::start] == 1) logo(self);
        if (self[var::start] == 2) bricks_bursting(self);
    }
    if (mode == 2) {
        self[var::qzt] = instance_create(0, 0, qztitle_obj);
        // Set after instance_create returns, because the new instance's Create event has already
        // run by then and can't overwrite it.
        on(self[var::qzt])[var::start] = 1;
        depth(on(self[var::qzt])) = depth(on(self[var::qzt])) + 2.0;
        self[var::qztt] = instance_create(0, 0, qztitle_obj);
        on(self[var::qztt])[var::other_tt] = self[var::qzt];
    }
    if (mode == 3) {
        const ScriptValue scale = random(1) + 0.5;
        const ScriptValue boom = instance_create(argument[1], argument[2], boom_obj);
        sprite_index(on(boom)) = spr_newexplosion;
        image_speed(on(boom)) = choose(1, 0.5, 0.25);
        // One scale serves both axes, from 0.5 to 1.5, while the signs are chosen separately, so
        // an explosion may be mirrored either way without being stretched.
        image_xscale(on(boom)) = scale * choose(1, -1);
        image_yscale(on(boom)) = scale * choose(1, -1);
        depth(on(boom)) = argument[3];
    }
    if (mode == 4) {
        WITH(qztitle_obj) {
            if (self[var::skip] == 0) self[var::skip] = 1;
        }
    }
    if (mode == 5) {
        // With no qztitle_obj alive the body doesn't run and the script returns 0, the same answer
        // as for an unfinished animation.
        WITH(qztitle_obj) {
            return self[var::phase] == 3 ? 1 : 0;
        }
    }
    return 0;
}
