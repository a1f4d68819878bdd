#pragma once
// The test skeleton (tests/fixtures/skeleton/hero.*): a root with a red region "body" (16 x 16
// about the root), a blue mesh "tail" (x -30 to -20, y -5 to 5) and a square bounding box
// "hitbox" (-10 to 10); an arm bone with a green region "hand" 30 along it and a bounding box
// "handbox" (x 22 to 38, y -4 to 4). "swing" turns the arm from 0 to 90 degrees in 0.5 s and
// holds it to 1 s, with the event "step" at 0.25 s; "blink" hides the body at 0.5 s and moves the
// root up 20 over 2 s. Skins "default" and "alt" (the hand shows the blue region).
//
// The flag skeleton (flag.json, the same atlas): a root and a bone "tip" 40 along it; a blue
// weighted mesh "flag" 40 x 10 from the root to the tip whose middle vertices hang half on each
// bone, and a weighted bounding triangle "box" (root, (40, 0) on the root, the tip). "lift" moves
// the tip up 40 from 0 to 0.5 s along the Bezier [1, 0, 1, 0] (progress (1 - cbrt(1 - f))^3 at
// the share f of the time), then holds it to 1 s.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_sprite.h"

inline std::string SkeletonFixture(const char* name) {
    std::ifstream in(std::string(TEST_FIXTURES_DIR) + "/skeleton/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The kind-2 data after the kind fields: a word not read, the three lengths, the page size, the
// scrambled texts and the page image.
inline std::vector<uint8_t> SkeletonEntryData(const std::string& json, const std::string& atlas,
                                              const std::string& png, uint32_t width = 64,
                                              uint32_t height = 64) {
    std::vector<uint8_t> out;
    const auto word = [&](uint32_t v) {
        const size_t at = out.size();
        out.resize(at + 4);
        std::memcpy(&out[at], &v, 4);
    };
    for (uint32_t v :
         {0u, uint32_t(json.size()), uint32_t(atlas.size()), uint32_t(png.size()), width, height})
        word(v);
    const size_t texts = out.size();
    out.insert(out.end(), json.begin(), json.end());
    skeleton_scramble(out.data() + texts, json.size());
    const size_t atlas_at = out.size();
    out.insert(out.end(), atlas.begin(), atlas.end());
    skeleton_scramble(out.data() + atlas_at, atlas.size());
    out.insert(out.end(), png.begin(), png.end());
    return out;
}

// A fixture skeleton on the hero's atlas, loaded as from the game data.
inline std::unique_ptr<CSkeletonSprite> LoadFixtureSkeleton(const char* json_name,
                                                            std::vector<uint8_t>* keep = nullptr) {
    const std::string json = SkeletonFixture(json_name), atlas = SkeletonFixture("hero.atlas");
    const std::string png = SkeletonFixture("hero.png");
    std::vector<uint8_t> data = SkeletonEntryData(json, atlas, png);
    auto sprite = std::make_unique<CSkeletonSprite>();
    sprite->load_from_data(data.data() + 24, uint32_t(json.size()), uint32_t(atlas.size()),
                           uint32_t(png.size()), 64, 64);
    if (keep != nullptr) *keep = std::move(data);
    return sprite;
}

inline std::unique_ptr<CSkeletonSprite> LoadHero(std::vector<uint8_t>* keep = nullptr) {
    return LoadFixtureSkeleton("hero.json", keep);
}

// The hero as a sprite of the table holds it.
inline SkeletonSpriteOwner HeroForSprite() {
    return SkeletonSpriteOwner(LoadHero().release());
}
