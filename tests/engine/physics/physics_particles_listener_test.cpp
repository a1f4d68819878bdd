// The contact listener, contact filter and destruction listener as the particles ask them: only for
// the particles whose flags say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/object/instance.h"
#include "engine/room/room.h"
#include "tests/engine/physics/physics_particles_fixture.h"

namespace {

// Hears and answers as a game's own listener and filter would, writing down what it is told.
struct Recorder : ParticleContactListener, ParticleContactFilter, ParticleDestructionListener {
    int32_t step = 0;
    b2Fixture* floor = nullptr;
    std::vector<std::string> heard;
    bool fixture_answer = true, particle_answer = true;
    std::set<std::string> asked;
    std::vector<int32_t> goodbyes;  // the category of each particle as it goes
    int32_t group_goodbyes = 0;

    std::string fixture_name(const b2Fixture* f) const { return f == floor ? "floor" : "other"; }
    void begin_contact(PhysicsParticleSystem& s, const ParticleBodyContact& c) override {
        EXPECT_NE(s.particle(c.index), nullptr);
        EXPECT_LT(c.normal.y, -0.9f);  // up, out of the floor's top
        EXPECT_GT(c.weight, 0);
        heard.push_back(std::to_string(step) + " begin " + std::to_string(c.index) + " " +
                        fixture_name(c.fixture));
    }
    void end_contact(b2Fixture* f, PhysicsParticleSystem&, int32_t index) override {
        heard.push_back(std::to_string(step) + " end " + std::to_string(index) + " " + fixture_name(f));
    }
    void begin_contact(PhysicsParticleSystem& s, const ParticleContact& c) override {
        EXPECT_LT(c.a, c.b);
        EXPECT_GT(c.weight, 0);
        // From a towards b.
        EXPECT_GT(b2Dot(c.normal, s.particle(c.b)->position - s.particle(c.a)->position), 0);
        heard.push_back(std::to_string(step) + " begin " + std::to_string(c.a) + "-" + std::to_string(c.b));
    }
    void end_contact(PhysicsParticleSystem&, int32_t a, int32_t b) override {
        heard.push_back(std::to_string(step) + " end " + std::to_string(a) + "-" + std::to_string(b));
    }
    bool should_collide(b2Fixture* f, PhysicsParticleSystem&, int32_t index) override {
        asked.insert(std::to_string(index) + " " + fixture_name(f));
        return fixture_answer;
    }
    bool should_collide(PhysicsParticleSystem&, int32_t a, int32_t b) override {
        asked.insert(std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b)));
        return particle_answer;
    }
    void say_goodbye(ParticleGroup& g) override {
        ++group_goodbyes;
        const PhysicsParticleSystem& s = current_physics_world()->particles();
        for (int32_t slot = 0; slot < s.slot_count(); ++slot) EXPECT_NE(s.group(slot), &g) << slot;
    }
    void say_goodbye(PhysicsParticleSystem& s, int32_t index) override {
        const PhysicsParticle* p = s.particle(index);
        ASSERT_NE(p, nullptr);
        goodbyes.push_back(p->category);
    }
};

class ParticleListenerTest : public PhysicsParticlesTest {
protected:
    // The floor of Floor() and particles of radius 2 px.
    void Scene() {
        Floor();
        call("physics_particle_set_radius", nullptr, {2.0});
        recorder.floor = active()[0]->physics_object()->bindings[0].second;
    }
    void listen() {
        world()->particles().set_contact_listener(&recorder);
        world()->particles().set_contact_filter(&recorder);
        world()->particles().set_destruction_listener(&recorder);
    }
    int32_t create(double x, double y, double flags, double xv = 0, double yv = 0, double category = 0) {
        return int32_t(
            real("physics_particle_create", nullptr, {flags, x, y, xv, yv, 0xFFFFFF, 1.0, category}));
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            ++recorder.step;
            DoAStep();
        }
    }
    std::vector<std::string> heard() {
        std::vector<std::string> h = recorder.heard;
        std::sort(h.begin(), h.end());
        return h;
    }
    Recorder recorder;
};

struct ListenCase {
    const char* what;
    double flags[6];
    std::vector<std::string> heard;  // sorted
};

class ParticleContactListenTest : public ParticleListenerTest,
                                  public ::testing::WithParamInterface<ListenCase> {};

// 0 leaves the floor at 10 px a step, 1 rests on it; 2 and 3 part at 10 px a step each, 4 and 5
// stay touching (radius 2 px, 60 steps a second).
TEST_P(ParticleContactListenTest, EachFlagHearsItsOwnContactsBeginAndEndOnce) {
    const ListenCase& c = GetParam();
    Scene();
    listen();
    ASSERT_EQ(create(100, 188, c.flags[0], 0, -600), 0);
    create(60, 187, c.flags[1]);
    create(-200, 0, c.flags[2], -600);
    create(-197, 0, c.flags[3], 600);
    create(400, 0, c.flags[4]);
    create(403, 0, c.flags[5]);
    steps(30);
    EXPECT_EQ(heard(), c.heard);
    EXPECT_LT(at(0).y, 150);
    EXPECT_NEAR(at(1).y, 187.7, 0.5);
    EXPECT_NEAR(at(5).x - at(4).x, 3, 0.01);
}

constexpr double F = kFixtureContactListener, P = kParticleContactListener;

INSTANTIATE_TEST_SUITE_P(
    Flags, ParticleContactListenTest,
    ::testing::Values(
        ListenCase{"none", {0, 0, 0, 0, 0, 0}, {}},
        ListenCase{
            "fixture_contacts", {F, F, F, F, F, F}, {"1 begin 0 floor", "1 begin 1 floor", "2 end 0 floor"}},
        ListenCase{"particle_contacts", {P, P, P, P, P, P}, {"1 begin 2-3", "1 begin 4-5", "2 end 2-3"}},
        ListenCase{
            "either_particle_of_a_pair", {0, 0, P, 0, 0, P}, {"1 begin 2-3", "1 begin 4-5", "2 end 2-3"}},
        ListenCase{"each_flag_only_its_kind", {P, P, F, F, F, F}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// Contacts heard stay heard while other particles go and indices shift; a particle or a fixture
// that goes takes its contacts with it unheard.
TEST_F(ParticleListenerTest, HeardContactsFollowTheirParticlesAndGoWithThem) {
    Scene();
    listen();
    create(-100, 0, 0);
    create(-200, 0, P);
    create(-197, 0, P);
    create(60, 187, F);
    steps(5);
    EXPECT_EQ(heard(), (std::vector<std::string>{"1 begin 1-2", "1 begin 3 floor"}));
    call("physics_particle_delete", nullptr, {0.0});
    steps(5);
    EXPECT_EQ(recorder.heard.size(), 2u);
    ASSERT_EQ(count(), 3);
    EXPECT_NEAR(at(2).y, 187.7, 0.5);
    call("physics_particle_delete", nullptr, {0.0});
    world()->destroy_object(active()[0]->physics_object());
    steps(5);
    EXPECT_EQ(recorder.heard.size(), 2u);
    // Heard again from the start when a new contact begins.
    create(at(0).x - 2, at(0).y, 0);
    steps(1);
    EXPECT_EQ(recorder.heard.back(), "16 begin 0-2");
}

struct FilterCase {
    const char* what;
    double flags[3];
    bool own;  // the world's own filter, not the recorder
    bool answer;
    bool through_floor, crossed;
    std::set<std::string> asked;
};

class ParticleFilterTest : public ParticleListenerTest, public ::testing::WithParamInterface<FilterCase> {};

// 0 falls onto the floor from 40 px; 1 and 2 meet head on at 1 px a step each.
TEST_P(ParticleFilterTest, ANoLetsAFlaggedParticlePassWhereItWouldCollide) {
    const FilterCase& c = GetParam();
    Scene();
    if (!c.own) listen();
    recorder.fixture_answer = recorder.particle_answer = c.answer;
    create(100, 150, c.flags[0]);
    create(-200, 0, c.flags[1], 60);
    create(-190, 0, c.flags[2], -60);
    steps(60);
    EXPECT_EQ(at(0).y > 210, c.through_floor) << at(0).y;
    EXPECT_EQ(at(1).x > at(2).x, c.crossed) << at(1).x << " " << at(2).x;
    EXPECT_EQ(recorder.asked, c.asked);
}

constexpr double X = kFixtureContactFilter, Y = kParticleContactFilter;

INSTANTIATE_TEST_SUITE_P(
    Flags, ParticleFilterTest,
    ::testing::Values(
        FilterCase{"unflagged_are_not_asked", {0, 0, 0}, false, false, false, false, {}},
        FilterCase{"fixture_no", {X, X, X}, false, false, true, false, {"0 floor"}},
        FilterCase{"fixture_yes", {X, 0, 0}, false, true, false, false, {"0 floor"}},
        FilterCase{"particle_no", {Y, Y, 0}, false, false, false, true, {"1-2"}},
        FilterCase{"particle_yes_either_flagged", {0, 0, Y}, false, true, false, false, {"1-2"}},
        FilterCase{
            "the_worlds_own_filter_lets_all_collide", {X + Y, X + Y, X + Y}, true, false, false, false, {}}),
    [](const auto& info) { return std::string(info.param.what); });

struct GoodbyeCase {
    const char* what;
    const char* builtin;            // null: the world is destroyed
    std::vector<double> args;       // -1: the zombie flag with the particles' own flags
    std::vector<int32_t> goodbyes;  // categories, when the particles are flagged
    int32_t group_goodbyes;
};

class ParticleGoodbyeTest : public ParticleListenerTest, public ::testing::WithParamInterface<GoodbyeCase> {};

// Single particles of categories 1 and 2 at (0, 0) and (50, 0), a group of 15 of category 0
// about (200, 0).
TEST_P(ParticleGoodbyeTest, AFlaggedParticleIsHeardAsItGoes) {
    const GoodbyeCase& c = GetParam();
    for (double flagged : {0.0, kDestructionListener}) {
        SCOPED_TRACE(flagged);
        TearDown();
        SetUp();
        recorder = Recorder{};
        Empty(0);
        call("physics_particle_set_radius", nullptr, {4.0});
        listen();
        create(0, 0, flagged, 0, 0, 1);
        create(50, 0, flagged, 0, 0, 2);
        begin(200, 0, flagged);
        call("physics_particle_group_box", nullptr, {15.0, 9.0});
        ASSERT_EQ(end(), 0);
        ASSERT_EQ(count(), 17);
        if (c.builtin == nullptr) {
            Run_Room->physics_world.reset();
        } else {
            std::vector<ScriptValue> args;
            for (double a : c.args) args.emplace_back(a == -1 ? kZombie + flagged : a);
            call(c.builtin, nullptr, args);
            steps(2);
            EXPECT_EQ(world()->particles().group(0) != nullptr, c.group_goodbyes == 0);
        }
        EXPECT_EQ(recorder.goodbyes, flagged != 0 ? c.goodbyes : std::vector<int32_t>{});
        EXPECT_EQ(recorder.group_goodbyes, c.group_goodbyes);
    }
}

const std::vector<int32_t> kGroup(15, 0);

INSTANTIATE_TEST_SUITE_P(
    Ways, ParticleGoodbyeTest,
    ::testing::Values(
        GoodbyeCase{"zombie_flag", "physics_particle_set_flags", {1, -1}, {2}, 0},
        GoodbyeCase{"particle_delete", "physics_particle_delete", {0}, {1}, 0},
        GoodbyeCase{"region_delete", "physics_particle_delete_region_circle", {50, 0, 10}, {2}, 0},
        GoodbyeCase{"group_delete", "physics_particle_group_delete", {0}, kGroup, 1},
        // The group goes by itself with its last particle, its slot emptied first.
        GoodbyeCase{
            "region_empties_the_group", "physics_particle_delete_region_box", {200, 0, 30, 30}, kGroup, 1},
        GoodbyeCase{"world_destroyed", nullptr, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
