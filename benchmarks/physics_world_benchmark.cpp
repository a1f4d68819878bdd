// One frame of a physics world with 1,000 dynamic circles piled into a static box: the library's
// step with the engine's contact listener and 32-bit contact filter, then the collision dispatch.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/physics_world.h"

namespace {

std::unique_ptr<CPhysicsWorld> PiledWorld(int bodies) {
    auto world = std::make_unique<CPhysicsWorld>(0.1f, 60);
    b2World& w = world->library();
    b2BodyDef ground_def;
    b2Body* ground = w.CreateBody(&ground_def);
    b2FixtureDef wall;
    wall.filter.groupIndex = 1;  // one positive group: everything collides
    b2EdgeShape edge;
    for (const auto& [a, b] :
         {std::pair{b2Vec2(0, 60), b2Vec2(40, 60)}, std::pair{b2Vec2(0, 0), b2Vec2(0, 60)},
          std::pair{b2Vec2(40, 0), b2Vec2(40, 60)}}) {
        edge.SetTwoSided(a, b);
        wall.shape = &edge;
        ground->CreateFixture(&wall);
    }
    b2CircleShape circle;
    circle.m_radius = 0.4f;
    b2FixtureDef ball;
    ball.shape = &circle;
    ball.density = 1;
    ball.filter.groupIndex = 1;
    for (int n = 0; n < bodies; ++n) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(1.0f + float(n % 38), 58.0f - float(n / 38));
        w.CreateBody(&def)->CreateFixture(&ball);
    }
    return world;
}

void BM_PhysicsWorldFrame(benchmark::State& state) {
    auto world = PiledWorld(int(state.range(0)));
    // Let the pile form, so frames measure resting contacts as well as falling bodies.
    for (int n = 0; n < 120; ++n) world->update(60, false);
    for (auto _ : state) world->update(60, false);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsWorldFrame)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
