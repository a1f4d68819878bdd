// The effect scripts: the explosion generator and the explosions it throws, debris clouds, the
// flash of a collected medal and the ring of medals lost with the ship. Each effect object calls
// its script in one mode from its events; the script keeps the state in the object's variables.

#include "game/common/game_code.h"

namespace {

// Runs short-lived effects whose state lives in instance variables, with the first argument
// choosing the mode. A generator loads its type on its first step, then its timer calls burst,
// which throws explosions through boom_scr and debris through debris_scr until countx bursts are
// done. Debris, flashes and medals prepare themselves on their first Draw instead of in Create,
// because their maker fills in type, image or piece count only after instance_create returns.
// Drawing also moves and fades them, so their lifetimes are counted in Draw events.
constexpr double kWhite = 16777215;

// boom_gen_scr mode 1, first step: the burst parameters of the type.
void load_burst_type(Inst self) {
    const ScriptValue type = self[var::type];
    struct Burst {
        double time, countx, rep, xyvar, scale, imsp;
    };
    // Type 3, for example, makes 15 bursts of 3 explosions, one burst every 2 steps: 45 explosions
    // in 30 steps. A negative scale makes explosions smaller than full size.
    constexpr Burst kBursts[5] = {{3, 3, 1, 15, -0.25, 0.5},
                                  {5, 3, 1, 20, -0.15, 0.5},
                                  {3, 8, 2, 40, 0.25, 0.5},
                                  {2, 15, 3, 60, 0.75, 0.25},
                                  {7, 22, 4, 60, 0.75, 0.25}};
    for (int t = 0; t < 5; ++t) {
        if (type != t) continue;
        const Burst& b = kBursts[t];
        self[var::time] = b.time;
        self[var::countx] = b.countx;
        self[var::rep] = b.rep;
        self[var::xyvar] = b.xyvar;
        self[var::scale] = b.scale;
        self[var::imsp] = b.imsp;
        // Only type 0 varies its speed (3 to 6) and its heading rule; the other types keep sppd 3
        // and dirx 0 from mode 0.
        if (t == 0) {
            self[var::debr] = 0;
            self[var::sppd] = random(3) + 3;
            self[var::dirx] = choose(0, 1, 2);
        }
        if (t == 2) self[var::debr] = 2;
        if (t == 4) self[var::typex] = 1;
    }
}

// boom_gen_scr mode 1, a burst: rep explosions of one size around the generator.
void burst(Inst self) {
    const ScriptValue from_x = x(self);
    const ScriptValue from_y = y(self);
    // Drawn once, outside the loop, so the whole burst shares it: scale -0.25 gives 0.75 to 1,
    // scale 0.75 gives 1 to 1.75.
    const ScriptValue size = random(self[var::scale]) + 1;
    const int rep = int(self[var::rep].real());
    for (int r = 0; r < rep; ++r) {
        // Each offset draws its size before its sign, as the script reads.
        const ScriptValue size_x = random(self[var::xyvar]);
        const ScriptValue dx = size_x * choose(1, -1);
        const ScriptValue size_y = random(self[var::xyvar]);
        const ScriptValue dy = size_y * choose(1, -1);
        // Between half and all of sppd: 1.5 to 3 for the default 3.
        const ScriptValue boom_speed = random(self[var::sppd] / 2) + self[var::sppd] / 2;
        // dirx picks the rule: 0 flies outward from the centre through the offset, 1 flies
        // anywhere, 2 goes up and 3 down, each within 20 degrees, so 2 gives 70 to 110.
        ScriptValue heading = 0;
        if (self[var::dirx] == 0) heading = point_direction(from_x, from_y, from_x + dx, from_y + dy);
        if (self[var::dirx] == 1) heading = random(360);
        if (self[var::dirx] == 2 || self[var::dirx] == 3) {
            // Drawn in its own statement because C++ does not fix the order in which the operands
            // of a product are evaluated, and a swap would change the random sequence.
            const ScriptValue spread = random(20);
            heading = (self[var::dirx] == 2 ? 90 : 270) + spread * choose(1, -1);
        }
        script(pvl_Script_boom_scr, 0, from_x + dx, from_y + dy, size, self[var::imsp], boom_speed, heading);
    }
    // Raised before the tests below, so the first burst sees count 1 and the last sees countx.
    self[var::count] += 1;
    // Type 4 adds a full circle of 20 explosions, 18 degrees apart, on its first and last bursts,
    // 1 and 22.
    if (self[var::typex] == 1 && (self[var::count] == 1 || self[var::count] == self[var::countx]))
        for (int n = 0; n < 20; ++n)
            script(pvl_Script_boom_scr, 0, from_x, from_y, 1, self[var::imsp], random(5) + 5, 18 * n);
    // Every sixth burst throws more debris: type 4 does so at 6, 12 and 18, while types 0 and 1
    // end after 3 bursts and have only the cloud from their first step.
    if (call(builtin_fn::frac, self[var::count] / 6) == 0) script(pvl_Script_debris_scr, 2, self[var::debr]);
    if (self[var::count] >= self[var::countx]) instance_destroy();
}

}  // namespace

// boom_gen_scr(mode, x, y, type): 0 sets up a generator, 1 runs it, 2 makes one (the caller's bgen).
GAME_SCRIPT(boom_gen_scr) {
    const ScriptValue& mode = argument[0];
    if (mode == 0) {
        self[var::rep] = 0;
        self[var::count] = 0;
        self[var::type] = 0;
        self[var::typex] = 0;
        self[var::timer] = 0;
        self[var::time] = 99;
        self[var::start] = 0;
        self[var::xyvar] = 0;
        self[var::scale] = 0;
        self[var::imsp] = 0.5;
        self[var::debr] = 1;
        self[var::sppd] = 3;
        self[var::dirx] = 0;
    } else if (mode == 1) {
        if (self[var::start] == 0) {
            load_burst_type(self);
            self[var::start] = 1;
            script(pvl_Script_debris_scr, 2, self[var::debr]);
        }
        // Not an else: the step that loads the type also counts as 1, so type 0 bursts on steps 3,
        // 6 and 9.
        if (self[var::start] == 1) {
            self[var::timer] += 1;
            if (self[var::timer] == self[var::time]) {
                self[var::timer] = 0;
                burst(self);
            }
        }
    } else if (mode == 2) {
        // instance_create runs the Create event, whose mode 0 sets type to 0, so the type has to
        // be written afterwards.
        self[var::bgen] = instance_create(argument[1], argument[2], boom_gen_obj);
        on(self[var::bgen])[var::type] = argument[3];
    }
    return 0;
}

// boom_scr(0, x, y, scale, image speed, speed, direction): one explosion (the caller's boom).
GAME_SCRIPT(boom_scr) {
    if (argument[0] != 0) return 0;
    // Each call overwrites boom, so after a burst it holds only the latest explosion.
    self[var::boom] = instance_create(argument[1], argument[2], boom_obj);
    const Target boom = on(self[var::boom]);
    sprite_index(boom) = spr_zboom;
    image_xscale(boom) = argument[3];
    image_yscale(boom) = argument[3];
    // The explosion is destroyed when its animation ends, so image speed 0.25 keeps it alive twice
    // as long as 0.5.
    image_speed(boom) = argument[4];
    speed(boom) = argument[5];
    direction(boom) = argument[6];
    return 0;
}

// debris_scr(mode, kind): 0 sets up a cloud, 1 flies and draws its pieces, 2 throws one (the
// caller's db) with more pieces for a bigger kind.
GAME_SCRIPT(debris_scr) {
    const ScriptValue& mode = argument[0];
    if (mode == 0) {
        self[var::img][1] = spr_debr;
        self[var::img][2] = spr_debr2;
        self[var::img][3] = spr_debr3;
        self[var::img][4] = spr_debr4;
        self[var::start] = 0;
        self[var::num] = 1;
        self[var::alpha] = 1;
        image_speed(self) = 0.25;
        self[var::imx] = 0;
        // The first sprite's last frame is the limit for all the pieces, whichever image they
        // picked.
        self[var::im_max] = sprite_get_number(self[var::img][1]) - 1;
    } else if (mode == 1) {
        const int num = int(self[var::num].real());
        // num is still 1 during Create; waiting for the first Draw lets mode 2 store the real
        // count before the per-piece arrays are filled.
        if (self[var::start] == 0) {
            for (int k = 1; k <= num; ++k) {
                // Rounding up suits the img slots, which start at 1: a draw of 2.3 picks slot 3.
                const int pick = int(game::real_of(call(builtin_fn::ceil, random(4))));
                self[var::imgx][k] = self[var::img][pick];
                self[var::scx][k] = random(1) + 0.5;
                self[var::sp][k] = random(10) + 2;
                self[var::ang][k] = random(360);
                self[var::angx][k] = random(360);
                const ScriptValue spin = random(15);
                // Gives -10 to 20 degrees a draw, so most pieces turn the same way.
                self[var::spin][k] = 5 + spin * choose(1, -1);
                self[var::px][k] = x(self);
                self[var::py][k] = y(self);
            }
            self[var::start] = 1;
        }
        if (self[var::start] == 1) {
            for (int k = 1; k <= num; ++k) {
                self[var::px][k] += lengthdir_x(self[var::sp][k], self[var::ang][k]);
                self[var::py][k] += lengthdir_y(self[var::sp][k], self[var::ang][k]);
                self[var::angx][k] += self[var::spin][k];
                draw_sprite_ext(self[var::imgx][k], self[var::imx], self[var::px][k], self[var::py][k],
                                self[var::scx][k], self[var::scx][k], self[var::angx][k], kWhite,
                                self[var::alpha]);
            }
            // All pieces share this frame; at 0.25 a draw each image lasts four draws, and the
            // last one then stays.
            if (self[var::imx] < self[var::im_max]) self[var::imx] += image_speed(self);
            // A cloud lasts about 100 draws unless its Step event destroys it first at the
            // borders.
            self[var::alpha] -= 0.01;
            if (self[var::alpha] <= 0) instance_destroy();
        }
    } else if (mode == 2) {
        const ScriptValue& kind = argument[1];
        // Kind 0 gives 1 to 3 pieces, kind 1 gives 3 to 6 and kind 2 gives 5 to 10; another kind
        // leaves 0, a cloud that draws nothing.
        ScriptValue n = 0;
        if (kind == 0) n = 1 + call(builtin_fn::round, random(2));
        if (kind == 1) n = 3 + call(builtin_fn::round, random(3));
        if (kind == 2) n = 5 + call(builtin_fn::round, random(5));
        self[var::db] = instance_create(x(self), y(self), debris_obj);
        on(self[var::db])[var::num] = n;
        // A lower depth draws later, so the debris appears in front of its thrower.
        depth(on(self[var::db])) = depth(self) - 1;
    }
    return 0;
}

namespace {

// The words a ring of lost medals may carry: four sets, each in two variants.
constexpr const char* kWordSets[4][2][3] = {
    {{"OH", "NO!", nullptr}, {"OH", "DEAR!", nullptr}},
    {{"MY", "MEDALS!", nullptr}, {"MY", "COINS!", nullptr}},
    {{"NOT", "AGAIN", "!!"}, {"SO", "CLOSE", "!!"}},
    {{"WHOOPS!", "OUCH!", nullptr}, {"ARGH!", "OOF!", nullptr}},
};

// fxtra_scr(3, 0): the ring's set-up, with its words chosen and sent off toward the far half.
void medal_ring_setup(Inst self) {
    // num and txt_ok are defaults that fxtra_scr(3, 2) replaces once the ring has been created.
    self[var::num] = 10;
    self[var::txt_ok] = 0;
    self[var::start] = 0;
    self[var::alpha] = 1;
    self[var::alphr] = 0.015;
    self[var::timer] = 15;
    self[var::im][1] = spr_medal;
    self[var::immax] = 1;
    self[var::txt_timer] = 0;
    self[var::txtwh] = choose(0, 1, 2, 3);
    const int set = int(self[var::txtwh].real());
    const int variant = int(game::real_of(choose(0, 1)));
    int count = 0;
    // 120 is half the view's width: a ship lost at xview + 50 sends its words up and right, at 45
    // degrees.
    const bool left = x(self) < global[var::xview] + 120;
    ScriptValue word_speed = random(3) + 3;
    ScriptValue word_direction = left ? 45 : 135;
    for (int k = 1; k <= 3; ++k) {
        const char* word = kWordSets[set][variant][k - 1];
        // A null ends a two-word set, so txtnum becomes 2 and the draw loop does not touch a third
        // slot.
        if (word == nullptr) break;
        count = k;
        self[var::txt][k] = word;
        self[var::txtx][k] = x(self);
        self[var::txty][k] = y(self);
        self[var::txtsp][k] = word_speed;
        self[var::txtdir][k] = word_direction;
        // Words start 3 draws apart: their delays are 0, 3 and 6. Each is also 0.5 faster than the
        // one before and strays up to 10 degrees from its heading.
        self[var::txttim][k] = 3 * (k - 1);
        word_speed = word_speed + 0.5;
        word_direction = word_direction + random_range(-10, 10);
    }
    self[var::txtnum] = count;
}

// fxtra_scr(3, 1): the ring flies out, turning, and fades after its first frames.
void medal_ring_draw(Inst self) {
    const int num = int(self[var::num].real());
    if (self[var::start] == 0) {
        // Spaces the medals evenly around the circle: 10 medals stand 36 degrees apart, 25 stand
        // 14.4 apart.
        const ScriptValue step = ScriptValue(360) / self[var::num];
        for (int k = 1; k <= num; ++k) {
            self[var::rim][k] = self[var::im][1];
            self[var::rsp][k] = random(7) + 3;
            self[var::rang][k] = random(360);
            self[var::rdir][k] = step * (k - 1);
            self[var::rx][k] = x(self);
            self[var::ry][k] = y(self);
            self[var::rsc][k] = 1 - random(0.15);
            const ScriptValue turn = random(10);
            self[var::rrot][k] = turn * choose(1, -1);
        }
        const int immax = int(self[var::immax].real());
        // The slots may be cleared because each medal already has its own copy of the image in
        // rim.
        for (int k = 1; k <= immax; ++k) self[var::im][k] = 0;
        self[var::start] = 1;
    }
    if (self[var::start] != 1) return;
    if (self[var::txt_ok] == 1) {
        self[var::txt_timer] += 1;
        draw_set_font(global[var::fnt_big]);
        // Doubling makes the words fade later than the medals: at ring alpha 0.4 they are drawn at
        // 0.8.
        draw_set_alpha(self[var::alpha] * 2);
        const int words = int(self[var::txtnum].real());
        for (int k = 1; k <= words; ++k) {
            if (!(self[var::txttim][k] <= self[var::txt_timer])) continue;
            draw_set_colour(4210752);
            draw_text(self[var::txtx][k] + 1, self[var::txty][k] + 1, self[var::txt][k]);
            draw_set_colour(65535);
            draw_text(self[var::txtx][k], self[var::txty][k], self[var::txt][k]);
            self[var::txtx][k] += lengthdir_x(self[var::txtsp][k], self[var::txtdir][k]);
            self[var::txty][k] += lengthdir_y(self[var::txtsp][k], self[var::txtdir][k]);
        }
        // Colour and alpha are global drawing state and would otherwise carry over into whatever
        // is drawn next.
        draw_set_colour(kWhite);
        draw_set_alpha(1);
    }
    for (int k = 1; k <= num; ++k) {
        // Subimage -1 means the instance's own image_index. Drawing comes before moving, so the
        // first draw shows all medals at the centre.
        draw_sprite_ext(self[var::rim][k], -1, self[var::rx][k], self[var::ry][k], self[var::rsc][k],
                        self[var::rsc][k], self[var::rang][k], kWhite, self[var::alpha]);
        self[var::rx][k] += lengthdir_x(self[var::rsp][k], self[var::rdir][k]);
        self[var::ry][k] += lengthdir_y(self[var::rsp][k], self[var::rdir][k]);
        self[var::rang][k] += self[var::rrot][k];
    }
    // The first 15 draws stay opaque; then 0.015 a draw takes about 67 more, so a ring lasts about
    // 82 draws.
    if (self[var::timer] > 0)
        self[var::timer] -= 1;
    else
        self[var::alpha] -= self[var::alphr];
    if (self[var::alpha] <= 0) instance_destroy();
}

}  // namespace

// fxtra_scr(mode, a1 .. a5): 0 makes a flash (the caller's fx), 1 and 2 set up and run one,
// 3 with a1 = 0, 1, 2 sets up, runs and makes (the caller's medfx) the ring of lost medals.
GAME_SCRIPT(fxtra_scr) {
    const ScriptValue& mode = argument[0];
    if (mode == 0) {
        self[var::fx] = instance_create(argument[1], argument[2], fxtra_obj);
        // Filled in after creation, because the Create event runs mode 1, which clears type and
        // img.
        const Target fx = on(self[var::fx]);
        fx[var::type] = argument[3];
        fx[var::img] = argument[4];
        image_angle(fx) = argument[5];
    } else if (mode == 1) {
        self[var::start] = 0;
        self[var::img] = 0;
        self[var::type] = 0;
        self[var::xtra1] = 0;
        self[var::xtra2] = 0;
        self[var::xtra3] = 0;
    } else if (mode == 2) {
        if (self[var::start] == 0) {
            if (self[var::type] == 0) {
                sprite_index(self) = self[var::img];
                image_alpha(self) = 0.5;
            }
            self[var::start] = 1;
        }
        if (self[var::start] == 1) {
            // Type 0 grows and, from alpha 0.5, is gone in about 20 draws. Type 1 keeps its size
            // and sprite and loses 0.02 a draw.
            if (self[var::type] == 0) {
                image_xscale(self) += 0.35;
                image_yscale(self) += 0.35;
                image_alpha(self) -= 0.025;
                if (image_alpha(self) <= 0) instance_destroy();
            }
            if (self[var::type] == 1) {
                image_alpha(self) -= 0.02;
                if (image_alpha(self) <= 0) instance_destroy();
            }
            draw_self();
        }
    } else if (mode == 3) {
        const ScriptValue& phase = argument[1];
        if (phase == 0) medal_ring_setup(self);
        if (phase == 1) medal_ring_draw(self);
        // With no medals to lose, no ring is made, which also keeps num above 0 for the division
        // in medal_ring_draw.
        if (phase == 2 && global[var::medalcounter] > 0) {
            self[var::medfx] = instance_create(x(self), y(self), medcirclefx_obj);
            on(self[var::medfx])[var::txt_ok] = argument[2];
            // Caps the ring at 25 pieces: 7 medals show 7, 40 show 25.
            on(self[var::medfx])[var::num] =
                global[var::medalcounter] < 25 ? ScriptValue(global[var::medalcounter]) : ScriptValue(25);
        }
    }
    return 0;
}
