/*
 * Reads script arguments, hands them to the particle system's _direct functions and stores an
 * answer in result where a routine has one. The first group of routines takes the ids of types,
 * systems and emitters from the script. The second, for the action library, works on one shared
 * system and on small slot numbers, which g_particle.actions maps to ids, with -1 for an empty
 * place. Two register functions make the groups callable by name, and the one for the actions also
 * empties that shared state, so it must run before any action does.
 */
#include "engine/particle/particle_builtins.h"

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_call.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/function_common.h"
#include "engine/object/instance.h"
#include "engine/particle/particle_draw.h"
#include "engine/particle/particle_effects.h"
#include "engine/particle/particle_layer_hooks.h"
#include "engine/particle/particle_state.h"
#include "engine/particle/particle_system.h"

// Arguments are read from the last to the first, so a wrong kind names the highest argument.
#define I(n) arg_int32(args, n)
// These macros use the name args from the place they are written in, so a helper such as
// emit_from_slot must call its parameter args as well.
#define R(n) arg_float(args, n)
#define B(n) arg_bool(args, n)

// ---- types

BUILTIN_ROUTINE(part_type_create) {
    result_set_real(result, part_type_create_direct());
}
BUILTIN_ROUTINE(part_type_destroy) {
    part_type_destroy_direct(I(0));
}
BUILTIN_ROUTINE(part_type_exists) {
    // The answer is stored as a number, 1 or 0.
    result_set_real(result, part_type_exists_direct(I(0)) ? 1 : 0);
}
BUILTIN_ROUTINE(part_type_clear) {
    part_type_clear_direct(I(0));
}
BUILTIN_ROUTINE(part_type_shape) {
    // Declarators are initialised from left to right, so argument 1 is read before argument 0.
    // Written directly into the call below, the two reads would have no set order in C++.
    const int32_t shape = I(1), type = I(0);
    part_type_shape_direct(type, shape);
}
BUILTIN_ROUTINE(part_type_sprite) {
    // The locals run from argument 4 down to 0, while the call takes them in the script's order
    // again. Two of the three flags could be swapped here without a compile error.
    const bool random = B(4), stretch = B(3), animate = B(2);
    const int32_t sprite = I(1), type = I(0);
    part_type_sprite_direct(type, sprite, animate, stretch, random);
}
BUILTIN_ROUTINE(part_type_size) {
    const float wiggle = R(4), increment = R(3), max = R(2), min = R(1);
    // Argument 0 can be read inside the call because the others are already in locals, which makes
    // it the last one read. The routines below that write I(0) in the call rely on the same thing.
    part_type_size_direct(I(0), min, max, increment, wiggle);
}
BUILTIN_ROUTINE(part_type_scale) {
    const float yscale = R(2), xscale = R(1);
    part_type_scale_direct(I(0), xscale, yscale);
}
BUILTIN_ROUTINE(part_type_life) {
    const int32_t max = I(2), min = I(1);
    part_type_life_direct(I(0), min, max);
}
BUILTIN_ROUTINE(part_type_step) {
    // The count is argument 1 and the type to make is argument 2. action_parttype_secondary takes
    // such a pair the other way round.
    const int32_t step_type = I(2), number = I(1);
    part_type_step_direct(I(0), number, step_type);
}
BUILTIN_ROUTINE(part_type_death) {
    const int32_t death_type = I(2), number = I(1);
    part_type_death_direct(I(0), number, death_type);
}
BUILTIN_ROUTINE(part_type_speed) {
    const float wiggle = R(4), increment = R(3), max = R(2), min = R(1);
    part_type_speed_direct(I(0), min, max, increment, wiggle);
}
BUILTIN_ROUTINE(part_type_direction) {
    const float wiggle = R(4), increment = R(3), max = R(2), min = R(1);
    part_type_direction_direct(I(0), min, max, increment, wiggle);
}
BUILTIN_ROUTINE(part_type_orientation) {
    // The flag is the last argument, so it is read ahead of the four floats.
    const bool relative = B(5);
    const float wiggle = R(4), increment = R(3), max = R(2), min = R(1);
    part_type_orientation_direct(I(0), min, max, increment, wiggle, relative);
}
BUILTIN_ROUTINE(part_type_gravity) {
    const float direction = R(2), amount = R(1);
    part_type_gravity_direct(I(0), amount, direction);
}
BUILTIN_ROUTINE(part_type_colour_mix) {
    const int32_t c2 = I(2), c1 = I(1);
    part_type_colour_mix_direct(I(0), c1, c2);
}
BUILTIN_ROUTINE(part_type_colour_rgb) {
    // The script gives a minimum and a maximum for each channel in turn: arguments 1 and 2 are
    // red, 3 and 4 green, 5 and 6 blue. The reads go backwards through them, and the call restores
    // the order.
    const int32_t bmax = I(6), bmin = I(5), gmax = I(4), gmin = I(3), rmax = I(2), rmin = I(1);
    part_type_colour_rgb_direct(I(0), rmin, rmax, gmin, gmax, bmin, bmax);
}
BUILTIN_ROUTINE(part_type_colour_hsv) {
    // Laid out like the rgb form: hue in 1 and 2, saturation in 3 and 4, value in 5 and 6.
    const int32_t vmax = I(6), vmin = I(5), smax = I(4), smin = I(3), hmax = I(2), hmin = I(1);
    part_type_colour_hsv_direct(I(0), hmin, hmax, smin, smax, vmin, vmax);
}
BUILTIN_ROUTINE(part_type_colour1) {
    const int32_t c1 = I(1);
    part_type_colour1_direct(I(0), c1);
}
BUILTIN_ROUTINE(part_type_colour2) {
    const int32_t c2 = I(2), c1 = I(1);
    part_type_colour2_direct(I(0), c1, c2);
}
BUILTIN_ROUTINE(part_type_colour3) {
    const int32_t c3 = I(3), c2 = I(2), c1 = I(1);
    part_type_colour3_direct(I(0), c1, c2, c3);
}
BUILTIN_ROUTINE(part_type_alpha1) {
    const float a = R(1);
    part_type_alpha1_direct(I(0), a);
}
BUILTIN_ROUTINE(part_type_alpha2) {
    const float a2 = R(2), a1 = R(1);
    part_type_alpha2_direct(I(0), a1, a2);
}
BUILTIN_ROUTINE(part_type_alpha3) {
    const float a3 = R(3), a2 = R(2), a1 = R(1);
    part_type_alpha3_direct(I(0), a1, a2, a3);
}
BUILTIN_ROUTINE(part_type_blend) {
    const bool additive = B(1);
    part_type_blend_direct(I(0), additive);
}

// ---- systems

BUILTIN_ROUTINE(part_system_create) {
    result_set_real(result, part_system_create_direct());
}
BUILTIN_ROUTINE(part_system_create_layer) {
    int32_t layer_id = -1;
    const bool found = particle_layer_argument(&args[0], &layer_id);
    // The second argument may be left out, and the system is then not persistent. The count is
    // tested first so that a missing argument is not read.
    const bool persistent = argc > 1 && B(1);
    // When the layer is not found, no system is made and the script gets -1.
    result_set_real(result, found ? part_system_create_direct(layer_id, persistent) : -1);
}
BUILTIN_ROUTINE(part_system_get_layer) {
    result_set_real(result, part_system_get_layer_direct(I(0)));
}
BUILTIN_ROUTINE(part_system_layer) {
    // Nothing below replaces this value, so the script reads -1 whether or not the layer was
    // found.
    result_set_real(result, -1);
    int32_t layer_id = -1;
    // The system id is read just when the layer was found.
    if (particle_layer_argument(&args[1], &layer_id)) part_system_layer_direct(I(0), layer_id);
}
BUILTIN_ROUTINE(part_system_destroy) {
    part_system_destroy_direct(I(0));
}
BUILTIN_ROUTINE(part_system_exists) {
    result_set_real(result, part_system_exists_direct(I(0)) ? 1 : 0);
}
BUILTIN_ROUTINE(part_system_clear) {
    part_system_clear_direct(I(0));
}
BUILTIN_ROUTINE(part_system_draw_order) {
    const bool old_to_new = B(1);
    part_system_draw_order_direct(I(0), old_to_new);
}
BUILTIN_ROUTINE(part_system_depth) {
    const float depth = R(1);
    part_system_depth_direct(I(0), depth);
}
BUILTIN_ROUTINE(part_system_position) {
    const float y = R(2), x = R(1);
    part_system_position_direct(I(0), x, y);
}
BUILTIN_ROUTINE(part_system_automatic_update) {
    const bool on = B(1);
    part_system_automatic_update_direct(I(0), on);
}
BUILTIN_ROUTINE(part_system_automatic_draw) {
    const bool on = B(1);
    part_system_automatic_draw_direct(I(0), on);
}
BUILTIN_ROUTINE(part_system_update) {
    part_system_update_direct(I(0));
}
BUILTIN_ROUTINE(part_system_drawit) {
    part_system_drawit_direct(I(0));
}

// ---- particles, emitters, effects

BUILTIN_ROUTINE(part_particles_create) {
    // The count comes last in the script's list. The colour form below puts the colour at 4 and so
    // moves the count to 5.
    const int32_t number = I(4), type = I(3);
    const float y = R(2), x = R(1);
    part_particles_create_direct(I(0), x, y, type, number);
}
BUILTIN_ROUTINE(part_particles_create_colour) {
    const int32_t number = I(5), colour = I(4), type = I(3);
    const float y = R(2), x = R(1);
    part_particles_create_colour_direct(I(0), x, y, type, colour, number);
}
BUILTIN_ROUTINE(part_particles_clear) {
    part_particles_clear_direct(I(0));
}
BUILTIN_ROUTINE(part_particles_count) {
    result_set_real(result, part_particles_count_direct(I(0)));
}
BUILTIN_ROUTINE(part_emitter_create) {
    result_set_real(result, part_emitter_create_direct(I(0)));
}
BUILTIN_ROUTINE(part_emitter_destroy) {
    // An emitter is named by its system and its own number together, so the emitter routines take
    // both, with the system at argument 0.
    const int32_t emitter = I(1);
    part_emitter_destroy_direct(I(0), emitter);
}
BUILTIN_ROUTINE(part_emitter_destroy_all) {
    part_emitter_destroy_all_direct(I(0));
}
BUILTIN_ROUTINE(part_emitter_exists) {
    const int32_t emitter = I(1);
    result_set_real(result, part_emitter_exists_direct(I(0), emitter) ? 1 : 0);
}
BUILTIN_ROUTINE(part_emitter_clear) {
    const int32_t emitter = I(1);
    part_emitter_clear_direct(I(0), emitter);
}
BUILTIN_ROUTINE(part_emitter_region) {
    // The ints at 7 and 6, the floats at 5 to 2 and the int at 1 need three declarations because
    // of their types, and these must stay in this order to keep the reads descending. The script's
    // order for the region is xmin, xmax, ymin, ymax.
    const int32_t distribution = I(7), shape = I(6);
    const float ymax = R(5), ymin = R(4), xmax = R(3), xmin = R(2);
    const int32_t emitter = I(1);
    part_emitter_region_direct(I(0), emitter, xmin, xmax, ymin, ymax, shape, distribution);
}
BUILTIN_ROUTINE(part_emitter_burst) {
    const int32_t number = I(3), type = I(2), emitter = I(1);
    part_emitter_burst_direct(I(0), emitter, type, number);
}
BUILTIN_ROUTINE(part_emitter_stream) {
    const int32_t number = I(3), type = I(2), emitter = I(1);
    part_emitter_stream_direct(I(0), emitter, type, number);
}
BUILTIN_ROUTINE(effect_create_below) {
    const int32_t colour = I(4), size = I(3);
    const float y = R(2), x = R(1);
    // The leading flag is all that separates this routine from effect_create_above: true puts the
    // effect below.
    effect_create_direct(true, I(0), x, y, size, colour);
}
BUILTIN_ROUTINE(effect_create_above) {
    const int32_t colour = I(4), size = I(3);
    const float y = R(2), x = R(1);
    effect_create_direct(false, I(0), x, y, size, colour);
}
BUILTIN_ROUTINE(effect_clear) {
    effect_clear_direct();
}

// Adds each routine under its script names. Both spellings of colour lead to the same routine, and
// a name without a number means the three-value form, so F_part_type_colour3 stands under four
// names. The first number of an entry is the highest argument index its routine reads plus one:
// part_emitter_region reads up to 7 and has 8. A routine that gains an argument needs its entry
// changed too.
void register_particle_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"part_type_create", F_part_type_create, 0, 1},
        {"part_type_destroy", F_part_type_destroy, 1, 1},
        {"part_type_exists", F_part_type_exists, 1, 1},
        {"part_type_clear", F_part_type_clear, 1, 1},
        {"part_type_shape", F_part_type_shape, 2, 1},
        {"part_type_sprite", F_part_type_sprite, 5, 1},
        {"part_type_size", F_part_type_size, 5, 1},
        {"part_type_scale", F_part_type_scale, 3, 1},
        {"part_type_life", F_part_type_life, 3, 1},
        {"part_type_step", F_part_type_step, 3, 1},
        {"part_type_death", F_part_type_death, 3, 1},
        {"part_type_speed", F_part_type_speed, 5, 1},
        {"part_type_direction", F_part_type_direction, 5, 1},
        {"part_type_orientation", F_part_type_orientation, 6, 1},
        {"part_type_gravity", F_part_type_gravity, 3, 1},
        {"part_type_color_mix", F_part_type_colour_mix, 3, 1},
        {"part_type_color_rgb", F_part_type_colour_rgb, 7, 1},
        {"part_type_color_hsv", F_part_type_colour_hsv, 7, 1},
        {"part_type_color1", F_part_type_colour1, 2, 1},
        {"part_type_color2", F_part_type_colour2, 3, 1},
        {"part_type_color3", F_part_type_colour3, 4, 1},
        {"part_type_color", F_part_type_colour3, 4, 1},
        {"part_type_colour_mix", F_part_type_colour_mix, 3, 1},
        {"part_type_colour_rgb", F_part_type_colour_rgb, 7, 1},
        {"part_type_colour_hsv", F_part_type_colour_hsv, 7, 1},
        {"part_type_colour1", F_part_type_colour1, 2, 1},
        {"part_type_colour2", F_part_type_colour2, 3, 1},
        {"part_type_colour3", F_part_type_colour3, 4, 1},
        {"part_type_colour", F_part_type_colour3, 4, 1},
        {"part_type_alpha1", F_part_type_alpha1, 2, 1},
        {"part_type_alpha2", F_part_type_alpha2, 3, 1},
        {"part_type_alpha3", F_part_type_alpha3, 4, 1},
        {"part_type_alpha", F_part_type_alpha3, 4, 1},
        {"part_type_blend", F_part_type_blend, 2, 1},
        {"part_system_create", F_part_system_create, 0, 1},
        {"part_system_destroy", F_part_system_destroy, 1, 1},
        {"part_system_exists", F_part_system_exists, 1, 1},
        {"part_system_clear", F_part_system_clear, 1, 1},
        {"part_system_draw_order", F_part_system_draw_order, 2, 1},
        {"part_system_depth", F_part_system_depth, 2, 1},
        {"part_system_position", F_part_system_position, 3, 1},
        {"part_system_automatic_update", F_part_system_automatic_update, 2, 1},
        {"part_system_automatic_draw", F_part_system_automatic_draw, 2, 1},
        {"part_system_update", F_part_system_update, 1, 1},
        {"part_system_drawit", F_part_system_drawit, 1, 1},
        {"part_system_create_layer", F_part_system_create_layer, 2, 1},
        {"part_system_get_layer", F_part_system_get_layer, 1, 1},
        {"part_system_layer", F_part_system_layer, 2, 1},
        {"part_particles_create", F_part_particles_create, 5, 1},
        {"part_particles_create_color", F_part_particles_create_colour, 6, 1},
        {"part_particles_create_colour", F_part_particles_create_colour, 6, 1},
        {"part_particles_clear", F_part_particles_clear, 1, 1},
        {"part_particles_count", F_part_particles_count, 1, 1},
        {"part_emitter_create", F_part_emitter_create, 1, 1},
        {"part_emitter_destroy", F_part_emitter_destroy, 2, 1},
        {"part_emitter_destroy_all", F_part_emitter_destroy_all, 1, 1},
        {"part_emitter_exists", F_part_emitter_exists, 2, 1},
        {"part_emitter_clear", F_part_emitter_clear, 2, 1},
        {"part_emitter_region", F_part_emitter_region, 8, 1},
        {"part_emitter_burst", F_part_emitter_burst, 4, 1},
        {"part_emitter_stream", F_part_emitter_stream, 4, 1},
        {"effect_create_below", F_effect_create_below, 5, 1},
        {"effect_create_above", F_effect_create_above, 5, 1},
        {"effect_clear", F_effect_clear, 0, 1},
    };
    // The layer placements exist only for games of the layer room model.
    const auto layer_only = [](TRoutine r) {
        // Routines are compared, not names, so an alias of one of them is filtered as well. A new
        // layer routine has to be added here, or it is registered for games without layers too.
        return r == F_part_system_create_layer || r == F_part_system_get_layer || r == F_part_system_layer;
    };
    // In layer mode the whole table is added; otherwise the three layer routines are passed over.
    for (const BuiltinEntry& e : kEntries)
        if (builtins.layer_mode || !layer_only(e.routine))
            builtins.add(e.name, e.routine, e.argument_count, e.flag);
}

// ---- the action library's particle actions

namespace {

// Marks all type and emitter slots empty. It only writes the slots and calls no destroy function.
void forget_action_slots() {
    for (int i = 0; i < kParticleActionSlots; ++i)
        g_particle.actions.types[i] = g_particle.actions.emitters[i] = -1;
}

// Gives the id of the system that the actions share, making it on the first call. Later calls
// return the same id until action_partsyst_destroy sets it back to -1.
int32_t action_system() {
    if (g_particle.actions.system < 0) g_particle.actions.system = part_system_create_direct();
    return g_particle.actions.system;
}

// The type in a slot, made when the slot is empty; -1 for a number outside the slots.
int32_t action_type(int32_t number) {
    // Called for its effect, before the range test: the shared system exists after any type
    // action, even one with a number outside the slots.
    action_system();
    if (number < 0 || number >= kParticleActionSlots) return -1;
    // The first use of slot 3 makes a type and stores its id; the next use returns that id. An
    // action can therefore name a slot that no create action has filled.
    if (g_particle.actions.types[number] < 0) g_particle.actions.types[number] = part_type_create_direct();
    return g_particle.actions.types[number];
}

// Gives the address so that a caller can fill or empty the slot. It makes no emitter, unlike
// action_type with types, so callers must test for null and for a negative id.
int32_t* emitter_slot(int32_t number) {
    return number >= 0 && number < kParticleActionSlots ? &g_particle.actions.emitters[number] : nullptr;
}

}  // namespace

BUILTIN_ROUTINE(action_effect) {
    const bool below = B(5);
    const int32_t colour = I(4), size = I(3);
    float y = R(2), x = R(1);
    // With relative on, the position is an offset from the calling instance: x 10 for an instance
    // at 100 gives 110. Without an instance the values are used as they are.
    if (action_relative() && self != nullptr) {
        x += self->x();
        y += self->y();
    }
    effect_create_direct(below, I(0), x, y, size, colour);
}
BUILTIN_ROUTINE(action_partsyst_create) {
    const float depth = R(0);
    // action_system makes the system if there is none, which is why the next line can use the
    // stored id directly. An existing system is cleared and used again.
    part_system_clear_direct(action_system());
    part_system_depth_direct(g_particle.actions.system, depth);
    forget_action_slots();
}
BUILTIN_ROUTINE(action_partsyst_destroy) {
    if (g_particle.actions.system >= 0) part_system_destroy_direct(g_particle.actions.system);
    // Marked as gone, so the next action_system call makes a new system instead of returning the
    // destroyed id.
    g_particle.actions.system = -1;
}
BUILTIN_ROUTINE(action_partsyst_clear) {
    // Without a system there are no particles to clear, and none is made for the purpose. This
    // clears particles, where action_partsyst_create clears the system as a whole.
    if (g_particle.actions.system >= 0) part_particles_clear_direct(g_particle.actions.system);
}
BUILTIN_ROUTINE(action_parttype_create_old) {
    const int32_t c2 = I(5), c1 = I(4);
    const float max = R(3), min = R(2);
    // The type is looked up last, so a new one is not made until the other arguments have been
    // read.
    const int32_t shape = I(1), type = action_type(I(0));
    part_type_shape_direct(type, shape);
    // This action has no arguments for the size's increment and wiggle, so both are 0.
    part_type_size_direct(type, min, max, 0, 0);
    part_type_colour2_direct(type, c1, c2);
}
BUILTIN_ROUTINE(action_parttype_create) {
    const float increase = R(5), max = R(4), min = R(3);
    const int32_t sprite = I(2), shape = I(1), type = action_type(I(0));
    part_type_shape_direct(type, shape);
    // The three flags are animate, stretch and random, in that order: the sprite is animated, and
    // neither stretched nor started at random.
    part_type_sprite_direct(type, sprite, true, false, false);
    part_type_size_direct(type, min, max, increase, 0);
}
BUILTIN_ROUTINE(action_parttype_colour) {
    const float a2 = R(5), a1 = R(4);
    // A kind of 0 picks a mix of the two colours, and any other value the two-colour form: 1 and 2
    // have the same effect. The alphas are set either way.
    const int32_t c2 = I(3), c1 = I(2), kind = I(1), type = action_type(I(0));
    if (kind == 0)
        part_type_colour_mix_direct(type, c1, c2);
    else
        part_type_colour2_direct(type, c1, c2);
    part_type_alpha2_direct(type, a1, a2);
}
BUILTIN_ROUTINE(action_parttype_life) {
    const int32_t max = I(2), min = I(1), type = action_type(I(0));
    part_type_life_direct(type, min, max);
}
BUILTIN_ROUTINE(action_parttype_speed) {
    const float friction = R(5), dmax = R(4), dmin = R(3), smax = R(2), smin = R(1);
    const int32_t type = action_type(I(0));
    // Friction slows a particle while the call expects an increment, so the sign is turned:
    // friction 0.5 is passed as -0.5. Wiggle is 0.
    part_type_speed_direct(type, smin, smax, -friction, 0);
    part_type_direction_direct(type, dmin, dmax, 0, 0);
}
BUILTIN_ROUTINE(action_parttype_gravity) {
    const float direction = R(2), amount = R(1);
    // The slot number is turned into a type id here, after both floats have been read.
    part_type_gravity_direct(action_type(I(0)), amount, direction);
}
BUILTIN_ROUTINE(action_parttype_secondary) {
    // Each pair comes as slot number, then count, while the calls below want the count first.
    const int32_t death_count = I(4), death = I(3), step_count = I(2), step = I(1);
    const int32_t type = action_type(I(0));
    // The secondary types are slot numbers as well, so they go through action_type, which fills an
    // empty slot. A script can thus name the type of slot 5 here and define it later. A number
    // outside the slots is passed on as -1.
    part_type_step_direct(type, step_count, action_type(step));
    part_type_death_direct(type, death_count, action_type(death));
}
BUILTIN_ROUTINE(action_partemit_create) {
    const float ymax = R(5), ymin = R(4), xmax = R(3), xmin = R(2);
    const int32_t shape = I(1);
    // Fetched before the slot is tested, so the shared system is made even when the emitter number
    // is out of range.
    const int32_t system = action_system();
    int32_t* slot = emitter_slot(I(0));
    if (slot == nullptr) return;
    // A filled slot keeps its emitter and just gets a new region, so two calls for slot 2 make one
    // emitter.
    if (*slot < 0) *slot = part_emitter_create_direct(system);
    // The last 0 is the distribution, for which the action has no argument.
    part_emitter_region_direct(system, *slot, xmin, xmax, ymin, ymax, shape, 0);
}
BUILTIN_ROUTINE(action_partemit_destroy) {
    const int32_t system = action_system();
    int32_t* slot = emitter_slot(I(0));
    // A number outside the slots and an empty slot both end here quietly. After a removal the slot
    // goes back to -1, so a later create makes a new emitter and a burst reports the error.
    if (slot == nullptr || *slot < 0) return;
    part_emitter_destroy_direct(system, *slot);
    *slot = -1;
}

namespace {
// The common part of the burst and stream actions, which differ only in the last call. Its
// arguments are the emitter slot, the type slot and the count.
void emit_from_slot(ScriptValue* args, bool stream) {
    // The type slot is filled here if it was empty, even when the emitter turns out to be missing
    // below.
    const int32_t count = I(2), type = action_type(I(1));
    const int32_t system = action_system();
    const int32_t* slot = emitter_slot(I(0));
    // One message covers both cases, a number outside the slots and a slot with no emitter.
    // Emitters are not made on demand, because a region has to be given first.
    if (slot == nullptr || *slot < 0) {
        builtin_error("The particle emitter must first be created.");
        return;
    }
    if (stream)
        part_emitter_stream_direct(system, *slot, type, count);
    else
        part_emitter_burst_direct(system, *slot, type, count);
}
}  // namespace

BUILTIN_ROUTINE(action_partemit_burst) {
    emit_from_slot(args, false);
}
BUILTIN_ROUTINE(action_partemit_stream) {
    emit_from_slot(args, true);
}

// Puts the shared action state into its empty form and then adds the routines. The reset matters
// because 0 would pass the tests for a held id: the first action must find -1 to make its own
// system, types and emitters.
void register_particle_action_functions(const BuiltinContext& builtins) {
    g_particle.actions.system = -1;
    forget_action_slots();
    // The number in each entry is again the highest argument index read plus one: the secondary
    // action reads up to 4 and has 5. The second number of the table above is left out here.
    static constexpr BuiltinEntry kEntries[] = {
        {"action_effect", F_action_effect, 6},
        {"action_partsyst_create", F_action_partsyst_create, 1},
        {"action_partsyst_destroy", F_action_partsyst_destroy, 0},
        {"action_partsyst_clear", F_action_partsyst_clear, 0},
        {"action_parttype_create_old", F_action_parttype_create_old, 6},
        {"action_parttype_create", F_action_parttype_create, 6},
        {"action_parttype_color", F_action_parttype_colour, 6},
        {"action_parttype_colour", F_action_parttype_colour, 6},
        {"action_parttype_life", F_action_parttype_life, 3},
        {"action_parttype_speed", F_action_parttype_speed, 6},
        {"action_parttype_gravity", F_action_parttype_gravity, 3},
        {"action_parttype_secondary", F_action_parttype_secondary, 5},
        {"action_partemit_create", F_action_partemit_create, 6},
        {"action_partemit_destroy", F_action_partemit_destroy, 1},
        {"action_partemit_burst", F_action_partemit_burst, 3},
        {"action_partemit_stream", F_action_partemit_stream, 3},
    };
    // The whole table is handed over in one call, with no filter for the layer model, since no
    // action here takes a layer.
    add_builtins(builtins, kEntries);
}
