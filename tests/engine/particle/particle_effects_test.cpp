// The ready-made effects, the particle built-ins' registration and the action library's particle
// actions.
#include "engine/particle/particle_effects.h"
#include "engine/code/builtin_registrar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/random_generator.h"
#include "engine/code/builtin_call.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/data/game_header.h"
#include "engine/event/step_hooks.h"
#include "engine/function/function_action.h"
#include "engine/interpreter/calls.h"
#include "engine/particle/particle_builtins.h"
#include "engine/particle/particle_system.h"
#include "engine/room/room.h"
#include "engine/run/main_loop.h"

namespace {

// Gives the effects a known room and frame rate, because their speeds, lifetimes and rain
// positions depend on them. With both rates at 60 the speed factor f is 0.5, which the expected
// numbers in the tests below assume. The room pointer and the frame rate are globals that outlive
// a test, so the previous values are saved and put back.
class EffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Particle_Init();
        // A fixed seed repeats the same random choices on each run; the tests still check ranges
        // where a value is drawn at random.
        Random_Seed(7);
        previous_room_ = Run_Room;
        room_.speed = 60;
        room_.width = 240;
        room_.height = 320;
        Run_Room = &room_;
        previous_fps_ = main_loop_pacing().frames_per_second;
        main_loop_pacing().frames_per_second = 60;
    }
    void TearDown() override {
        Run_Room = previous_room_;
        main_loop_pacing().frames_per_second = previous_fps_;
        effect_clear_direct();
        Particle_Init();
    }
    // Dereferences without a check, so the system must exist; tests create an effect before they
    // call this.
    static const CParticleSystem& System(int32_t s) { return *ParticleSystem_Get(s); }

    CRoom room_;
    CRoom* previous_room_ = nullptr;
    int32_t previous_fps_ = 0;
};

TEST_F(EffectTest, SpeedFactorFollowsRoomSpeedAndFrameRate) {
    // The factor is not simply 30 over the lower rate: 60 with 50 still gives 0.5, where 30/50
    // would be 0.6, while 60 with 45 gives 30/45, about 0.667. Rooms at speed 30 or 20 give 1,
    // even when the frame rate is higher.
    struct Case {
        int32_t speed, fps;
        float f;
    } const cases[] = {{60, 60, 0.5f}, {60, 50, 0.5f}, {60, 45, 30.0f / 45},
                       {60, 30, 1},    {30, 60, 1},    {20, 20, 1}};
    for (const Case& c : cases) {
        room_.speed = c.speed;
        main_loop_pacing().frames_per_second = c.fps;
        EXPECT_EQ(effect_speed_factor(), c.f) << c.speed << " " << c.fps;
    }
}

TEST_F(EffectTest, FirstEffectMakesBothSystemsAndAllTypes) {
    // The first argument chooses the system: false puts the particles in the one above, true in
    // the one below. Both systems are made either way, which is why the one below exists here but
    // is empty.
    effect_create_direct(false, 0, 50, 60, 0, 0x00FF00);
    ASSERT_NE(Effect_BelowSystem(), -1);
    ASSERT_NE(Effect_AboveSystem(), -1);
    EXPECT_EQ(System(Effect_BelowSystem()).depth, 100000);
    EXPECT_EQ(System(Effect_AboveSystem()).depth, -100000);
    // All 35 types are made at once, whichever effect is asked for. They take indices 0 to 34 in a
    // fresh module, so the tests can name a type by its number.
    for (int32_t t = 0; t < 35; ++t) EXPECT_TRUE(part_type_exists_direct(t));
    EXPECT_FALSE(part_type_exists_direct(35));
    // A small explosion: 20 in the colour at speed 2 f, then one black.
    const auto& particles = System(Effect_AboveSystem()).particles;
    ASSERT_EQ(particles.size(), 21u);
    EXPECT_EQ(particles[0].colour, 0x00FF00u);
    EXPECT_EQ(particles[0].speed, 1);
    EXPECT_GE(particles[0].life, 20);
    EXPECT_LT(particles[0].life, 30);
    EXPECT_EQ(particles[20].colour, 0u);
    EXPECT_EQ(ParticleType_Get(0)->speed_increment, -0.05f);
    EXPECT_EQ(part_particles_count_direct(Effect_BelowSystem()), 0);
}

TEST_F(EffectTest, KindsAndSizesSetTheirTypesAndCounts) {
    // Here type is the index of the particle type whose lifetime is checked, and count is the
    // number of particles the effect leaves in the system below.
    struct Case {
        int32_t kind, size, type, count;
        int32_t life_min, life_max;
    } const cases[] = {
        {1, 0, 6, 1, 20, 24},      // small ring at f 0.5
        {1, 3, 7, 1, 26, 30},      // any other size is medium
        {3, 2, 13, 250, 60, 80},   // every firework uses the middle type
        {4, 1, 16, 11, 60, 60},    // medium smoke
        {10, 2, 33, 9, 128, 128},  // large rain: 0.2 x 320 / 0.5
        {11, 0, 34, 1, 320, 320},
    };
    for (const Case& c : cases) {
        // Without clearing, the particles of the earlier cases would add to the count.
        effect_clear_direct();
        effect_create_direct(true, c.kind, 10, 10, c.size, 0xFFFFFF);
        EXPECT_EQ(part_particles_count_direct(Effect_BelowSystem()), c.count) << c.kind << "/" << c.size;
        const CParticleType* t = ParticleType_Get(c.type);
        EXPECT_EQ(t->life_min, c.life_min) << c.kind << "/" << c.size;
        EXPECT_EQ(t->life_max, c.life_max) << c.kind << "/" << c.size;
    }
    EXPECT_EQ(ParticleType_Get(6)->size_increment, 0.075f);
    // Rain ignores the position: across the room, 10 to 30 pixels above it.
    effect_clear_direct();
    // The position given is far outside the 240 by 320 room, so a particle placed by it would fail
    // both range checks. The x range runs to 1.2 x 240 = 288, a little past the right edge.
    effect_create_direct(true, 10, 1000, 1000, 2, 0);
    for (const CParticle& p : System(Effect_BelowSystem()).particles) {
        EXPECT_TRUE(p.x >= 0 && p.x < 1.2f * 240) << p.x;
        EXPECT_TRUE(p.y >= -30 && p.y < -10) << p.y;
    }
}

TEST_F(EffectTest, UnknownKindsMakeOnlyTheSystemsAndClearingKeepsThem) {
    effect_clear_direct();  // nothing made yet: nothing to do
    // Kinds 12 and -1 fall just outside the known ones, 0 to 11. They add no particles, yet the
    // call still makes the systems and types, as type 34 shows.
    effect_create_direct(true, 12, 0, 0, 1, 0);
    effect_create_direct(true, -1, 0, 0, 1, 0);
    EXPECT_TRUE(part_type_exists_direct(34));
    EXPECT_EQ(part_particles_count_direct(Effect_BelowSystem()), 0);
    effect_create_direct(true, 6, 0, 0, 0, 0);
    EXPECT_EQ(System(Effect_BelowSystem()).particles[0].size, 0.4f);  // reversed range: the minimum
    effect_clear_direct();
    EXPECT_EQ(part_particles_count_direct(Effect_BelowSystem()), 0);
    EXPECT_TRUE(part_system_exists_direct(Effect_BelowSystem()));
    // Types freed by the particle module are made again; a destroyed system too.
    ParticleType_FreeAll();
    // The effects module is not told that its system and types are gone, so the next call has to
    // notice by itself. If it kept using the old index, the count below would be 0, as for any
    // destroyed system.
    part_system_destroy_direct(Effect_AboveSystem());
    effect_create_direct(false, 1, 0, 0, 0, 0);
    EXPECT_TRUE(part_type_exists_direct(34));
    EXPECT_EQ(part_particles_count_direct(Effect_AboveSystem()), 1);
}

// Runs a built-in as a script would reach it: found by name in the function table, then called
// through its routine with the arguments as an array. The two null pointers stand where a caller
// would pass instances, so this suits only routines that need none. The function must have been
// registered first.
ScriptValue CallEffectBuiltin(const char* name, std::vector<ScriptValue> args) {
    int32_t index = -1;
    EXPECT_TRUE(Function_Find(name, &index)) << name;
    ScriptValue result;
    // A missing name has already failed the expectation; returning here avoids looking up entry
    // -1.
    if (index < 0) return result;
    // The name is set just for the length of the call and cleared afterwards, so that it does not
    // linger into later code.
    builtin_call_name_set(name);
    Function_Entry(index)->routine(result, nullptr, nullptr, int(args.size()), args.data());
    builtin_call_name_set(nullptr);
    return result;
}

// Fills the function table with the particle and action functions alone, so that names can be
// counted exactly, and collects error reports as text for the tests to compare. Teardown undoes
// this in reverse: the report handler first, then the table, then the effect fixture.
class ParticleBuiltinsTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        Function_Free();
        register_particle_functions({Function_Add, GameHeader().layer_mode});
        register_action_functions({Function_Add});
        reports_.clear();
        previous_ = error_set_report_handler([](const char* text, bool) { reports_.push_back(text); });
    }
    void TearDown() override {
        error_set_report_handler(previous_);
        Function_Free();
        EffectTest::TearDown();
    }
    // Static because the report handler is a lambda that captures nothing; it is therefore emptied
    // in SetUp, or reports from one test would show up in the next.
    static inline std::vector<std::string> reports_;
    ErrorReportHandler previous_ = nullptr;
};

TEST_F(ParticleBuiltinsTest, RegistersEveryNameWithTwinsSharingARoutine) {
    int32_t particle_names = 0;
    for (int32_t i = 0; i < Function_Count(); ++i) {
        const char* name = Function_Entry(i)->name;
        // The action functions sit in the same table, but their names begin otherwise and are not
        // counted.
        particle_names += std::strncmp(name, "part_", 5) == 0 || std::strncmp(name, "effect_", 7) == 0;
    }
    EXPECT_EQ(particle_names, 61);
    const std::pair<const char*, const char*> twins[] = {
        {"part_type_color", "part_type_color3"},
        {"part_type_colour", "part_type_colour3"},
        {"part_type_alpha", "part_type_alpha3"},
        {"part_type_colour_mix", "part_type_color_mix"},
        {"part_particles_create_colour", "part_particles_create_color"},
        {"action_parttype_color", "action_parttype_colour"},
    };
    for (const auto& [a, b] : twins) {
        int32_t i = -1, j = -1;
        ASSERT_TRUE(Function_Find(a, &i) && Function_Find(b, &j)) << a;
        EXPECT_EQ(Function_Entry(i)->routine, Function_Entry(j)->routine) << a;
        EXPECT_EQ(Function_Entry(i)->argument_count, Function_Entry(j)->argument_count) << a;
    }
    // The three layer placements exist only for games of the layer room model.
    for (const bool layer_mode : {false, true}) {
        GameHeader().layer_mode = layer_mode;
        // The table is emptied before each registration, so the count is for one mode only: 61
        // names, and 61 + 3 = 64 with the layer placements.
        Function_Free();
        register_particle_functions({Function_Add, GameHeader().layer_mode});
        int32_t names = 0;
        for (int32_t k = 0; k < Function_Count(); ++k)
            names += std::strncmp(Function_Entry(k)->name, "part_", 5) == 0 ||
                     std::strncmp(Function_Entry(k)->name, "effect_", 7) == 0;
        EXPECT_EQ(names, layer_mode ? 64 : 61);
        for (const char* name : {"part_system_create_layer", "part_system_get_layer", "part_system_layer"}) {
            int32_t i = -1;
            EXPECT_EQ(Function_Find(name, &i), layer_mode) << name;
        }
    }
    // The loop ends with the mode on. The header is global and SetUp reads it, so leaving it set
    // would give later tests the three extra names.
    GameHeader().layer_mode = false;
}

TEST_F(ParticleBuiltinsTest, ScriptsDriveTypesSystemsAndEmitters) {
    const double type = CallEffectBuiltin("part_type_create", {}).real;
    const double system = CallEffectBuiltin("part_system_create", {}).real;
    CallEffectBuiltin("part_type_alpha2", {type, 1, 0});
    // Two alphas are given for a type that holds three, so the middle one is set halfway: (1 + 0)
    // / 2 = 0.5.
    EXPECT_EQ(ParticleType_Get(int32_t(type))->alpha2, 0.5f);
    CallEffectBuiltin("part_type_blend", {type, 0.7});
    EXPECT_TRUE(ParticleType_Get(int32_t(type))->additive);
    // Exactly 0.5 counts as false; the number has to be above it to be true.
    CallEffectBuiltin("part_type_blend", {type, 0.5});
    EXPECT_FALSE(ParticleType_Get(int32_t(type))->additive);
    const double emitter = CallEffectBuiltin("part_emitter_create", {system}).real;
    CallEffectBuiltin("part_emitter_region", {system, emitter, 0, 10, 0, 10, 3, 0});
    CallEffectBuiltin("part_emitter_burst", {system, emitter, type, 7});
    EXPECT_EQ(CallEffectBuiltin("part_particles_count", {system}).real, 7);
    EXPECT_EQ(CallEffectBuiltin("part_emitter_exists", {system, emitter}).real, 1);
    CallEffectBuiltin("part_system_destroy", {system});
    // A destroyed system is tolerated: its count reads 0, and making an emitter in it returns -1.
    EXPECT_EQ(CallEffectBuiltin("part_particles_count", {system}).real, 0);
    EXPECT_EQ(CallEffectBuiltin("part_emitter_create", {system}).real, -1);
    CallEffectBuiltin("effect_create_above", {0, 5, 5, 1, 255});
    EXPECT_EQ(part_particles_count_direct(Effect_AboveSystem()), 21);
    CallEffectBuiltin("effect_clear", {});
    EXPECT_EQ(part_particles_count_direct(Effect_AboveSystem()), 0);
}

TEST_F(ParticleBuiltinsTest, ActionsUseTheirOwnSystemAndSlots) {
    CallEffectBuiltin("action_partemit_burst", {3, 0, 5});
    EXPECT_EQ(reports_, std::vector<std::string>{"The particle emitter must first be created."});
    CallEffectBuiltin("action_parttype_life", {0, 10, 20});  // makes the system and the type of slot 0
    ASSERT_EQ(ParticleSystem_Count(), 1);
    EXPECT_EQ(ParticleType_Get(0)->life_max, 20);
    // Slots 1 and 2 have no types yet, so this makes them, and they take indices 1 and 2 after the
    // type of slot 0.
    CallEffectBuiltin("action_parttype_secondary", {0, 1, 2, 2, 3});
    EXPECT_EQ(ParticleType_Get(0)->step_type, 1);
    EXPECT_EQ(ParticleType_Get(0)->death_type, 2);
    CallEffectBuiltin("action_partemit_create", {3, 1, 0, 100, 0, 100});
    CallEffectBuiltin("action_partemit_burst", {3, 0, 5});
    EXPECT_EQ(part_particles_count_direct(0), 5);
    CallEffectBuiltin("action_partemit_destroy", {3});
    // The slot was emptied by the destroy, so this adds a second report instead of streaming.
    CallEffectBuiltin("action_partemit_stream", {3, 0, 5});
    EXPECT_EQ(reports_.size(), 2u);
    // Creating again while a system exists leaves it at index 0, without its particles and at the
    // new depth.
    CallEffectBuiltin("action_partsyst_create", {-7});
    EXPECT_EQ(part_particles_count_direct(0), 0);
    EXPECT_EQ(ParticleSystem_Get(0)->depth, -7);
    CallEffectBuiltin("action_parttype_life", {0, 1, 1});  // the slots were emptied: a fresh type
    // Types 0 to 2 still hold their indices, so the fresh type of slot 0 is number 3.
    EXPECT_EQ(ParticleType_Get(3)->life_max, 1);
    CallEffectBuiltin("action_partsyst_destroy", {});
    EXPECT_FALSE(part_system_exists_direct(0));
    CallEffectBuiltin("action_effect", {1, 0, 0, 0, 0, 1.0});
    // Effects live in systems of their own, so this one appears even though the action system was
    // just destroyed.
    EXPECT_EQ(part_particles_count_direct(Effect_BelowSystem()), 1);
}

}  // namespace
