// Reading skeleton data: the fixture, the checks that refuse bad data, and the stored texts.
#include "engine/skeleton/skeleton_data.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/skeleton/skeleton_test_support.h"

namespace {

// One page of 64 by 64 with a single region, "red". The JSON cases below use that name for a
// region that exists and another for one that does not.
const char kAtlas[] = "page.png\nsize: 64,64\nred\n  xy: 0, 0\n  size: 16, 16\n";

// Parses the small atlas first, because attachments look up their regions in it while the JSON is
// read. The result is null when the data is refused, with the reason in error.
std::unique_ptr<SkeletonData> Read(const std::string& json, std::string* error) {
    SkeletonAtlas atlas;
    // An ASSERT would not compile here, as it returns without a value. The size leaves out the
    // literal's terminator.
    EXPECT_TRUE(atlas.parse(kAtlas, sizeof kAtlas - 1, error)) << *error;
    return SkeletonData::read(json.data(), json.size(), atlas, error);
}

TEST(SkeletonData, FixtureReadsWithItsNamesInOrder) {
    auto sprite = LoadHero();
    ASSERT_TRUE(sprite->is_loaded()) << sprite->error();
    const SkeletonData& d = *sprite->data();
    ASSERT_EQ(d.bones.size(), 2u);
    // Bones refer to their parent by index into the same list, and slots refer to their bone in
    // the same way.
    EXPECT_EQ(d.bones[1].parent, 0);
    EXPECT_EQ(d.bones[1].length, 40);
    ASSERT_EQ(d.slots.size(), 5u);
    EXPECT_EQ(d.slots[2].name, "hand");
    EXPECT_EQ(d.slots[2].bone, 1);
    ASSERT_EQ(d.animations.size(), 2u);
    EXPECT_EQ(d.animations[0].name, "swing");
    EXPECT_FLOAT_EQ(d.animations[0].duration, 1.0f);
    EXPECT_EQ(d.animations[1].name, "blink");
    EXPECT_FLOAT_EQ(d.animations[1].duration, 2.0f);
    ASSERT_EQ(d.skins.size(), 2u);
    // default_skin is a plain pointer to one of the owned skins, so it lives no longer than the
    // data.
    EXPECT_EQ(d.default_skin, d.skins[0].get());
    // Attachments are looked up by slot index and name together.
    const SkeletonAttachment* tail = d.default_skin->find(0, "tail");
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->kind, AttachmentKind::Mesh);
    // The blue region is x 32 to 48 of the 64-pixel page; mesh u 0 to 1 maps onto it.
    EXPECT_FLOAT_EQ(tail->mesh_uvs[0], 0.5f);
    EXPECT_FLOAT_EQ(tail->mesh_uvs[2], 0.75f);
    ASSERT_EQ(d.events.size(), 1u);
    EXPECT_EQ(d.events[0].int_value, 7);
}

TEST(SkeletonData, WeightedVerticesAndBezierKeysRead) {
    auto sprite = LoadFixtureSkeleton("flag.json");
    ASSERT_TRUE(sprite->is_loaded()) << sprite->error();
    const SkeletonAttachment* flag = sprite->data()->default_skin->find(0, "flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->vertex_count, 6);
    // For each vertex the list holds a bone count and then that many bone indices. It splits into
    // 1,0 | 1,0 | 2,0,1 | 2,0,1 | 1,1 | 1,1: six vertices, where the middle two hang on both
    // bones.
    EXPECT_EQ(flag->weight_bones, (std::vector<int32_t>{1, 0, 1, 0, 2, 0, 1, 2, 0, 1, 1, 1, 1, 1}));
    // Each bone of a vertex brings its own x, y and weight. The counts add up to 1+1+2+2+1+1 = 8,
    // so there are 24 numbers.
    ASSERT_EQ(flag->vertices.size(), 8u * 3);
    // The first two vertices take 2 × 3 = 6 numbers. The third vertex's entry for bone 0 takes 6
    // to 8, so its entry for bone 1 starts at 9 with x and ends at 11 with the weight.
    EXPECT_FLOAT_EQ(flag->vertices[6 + 3], -20);  // the first middle vertex on the tip: x, y, weight
    EXPECT_FLOAT_EQ(flag->vertices[6 + 5], 0.5f);
    const SkeletonAttachment* box = sprite->data()->default_skin->find(1, "box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->vertex_count, 3);
    // Three vertices on one bone each, with a count and an index apiece: 3 × 2 = 6.
    EXPECT_EQ(box->weight_bones.size(), 6u);
    const TimelineKey& key = sprite->data()->animations[0].timelines[0].keys[0];
    EXPECT_EQ(key.curve, KeyCurve::Bezier);
    EXPECT_FLOAT_EQ(key.handles[0], 1);
    EXPECT_FLOAT_EQ(key.handles[3], 0);
}

// A weighted vertex is written as a bone count, then a bone, x, y and weight for each bone, so
// 1,0,0,0,1 is one vertex on bone 0. The weighted cases bend that pattern: a bone 1 where there is
// just bone 0, a count of 0, a list one number short, and a stray 9 after the last vertex.
TEST(SkeletonData, BadDataIsRefusedWithAMessage) {
    struct Case {
        // Each text breaks one rule. Triangle index 3 fails with three vertices, as they are
        // numbered 0 to 2. A coordinate written as the string "9" is not converted, and 1e300 is
        // valid JSON but too large for a float.
        const char* json;
        // A part of the expected message, enough to show that the intended check refused the data
        // and not an earlier one. A new case needs a text that gets past the checks before its
        // own.
        const char* message;
    } cases[] = {
        {"[1, 2]", "not an object"},
        {"{\"bones\": [{\"name\": \"root\"}", "skeleton JSON"},
        {"{}", "no bones"},
        {"{\"bones\": [{\"name\": \"a\", \"parent\": \"b\"}]}", "unknown parent"},
        {"{\"bones\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}", "appears twice"},
        {"{\"bones\": [{\"name\": \"a\", \"x\": \"9\"}]}", "not a number"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"b\"}]}", "unknown bone"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\", \"color\": "
         "\"fff\"}]}",
         "rrggbbaa"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}], \"skins\": "
         "{\"default\": {\"s\": {\"x\": {\"path\": \"nothere\"}}}}}",
         "not in the atlas"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}], \"skins\": "
         "{\"default\": {\"s\": {\"m\": {\"type\": \"mesh\", \"path\": \"red\", \"vertices\": [0,0,1,0,1,1], "
         "\"uvs\": [0,0,1,0,1,1], \"triangles\": [0,1,3]}}}}}",
         "names a vertex it lacks"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}], \"skins\": "
         "{\"default\": {\"s\": {\"m\": {\"type\": \"mesh\", \"path\": \"red\", \"vertices\": [0,0,1,0,1,1], "
         "\"uvs\": [0,0,1,0], \"triangles\": [0,1,2]}}}}}",
         "matching"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}], \"skins\": "
         "{\"default\": {\"s\": {\"b\": {\"type\": \"boundingbox\", \"vertices\": [0,0,1,1]}}}}}",
         "three x, y pairs"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}], \"skins\": "
         "{\"default\": {\"s\": {\"m\": {\"type\": \"mesh\", \"path\": \"red\", \"vertices\": [1,0,0,0,1, "
         "1,1,0,0,1, 1,0,1,1,1], "
         "\"uvs\": [0,0,1,0,1,1], \"triangles\": [0,1,2]}}}}}",
         "weights an unknown bone"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}], \"skins\": "
         "{\"default\": {\"s\": {\"m\": {\"type\": \"mesh\", \"path\": \"red\", \"vertices\": [1,0,0,0,1, "
         "1,0,1,0,1, 0,0,1,1,1], "
         "\"uvs\": [0,0,1,0,1,1], \"triangles\": [0,1,2]}}}}}",
         "bad bone count"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}], \"skins\": "
         "{\"default\": {\"s\": {\"m\": {\"type\": \"mesh\", \"path\": \"red\", \"vertices\": [1,0,0,0,1, "
         "1,0,1,0,1, 1,0,1,1], "
         "\"uvs\": [0,0,1,0,1,1], \"triangles\": [0,1,2]}}}}}",
         "too few weighted vertices"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}], \"skins\": "
         "{\"default\": {\"s\": {\"m\": {\"type\": \"mesh\", \"path\": \"red\", \"vertices\": [1,0,0,0,1, "
         "1,0,1,0,1, 1,0,1,1,1, 9], "
         "\"uvs\": [0,0,1,0,1,1], \"triangles\": [0,1,2]}}}}}",
         "past its last vertex"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}], \"skins\": "
         "{\"default\": {\"s\": {\"b\": {\"type\": \"boundingbox\", \"vertexCount\": 4, "
         "\"vertices\": [0,0,1,0,1,1]}}}}}",
         "three x, y pairs"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}], \"skins\": "
         "{\"default\": {\"s\": {\"b\": {\"type\": \"clipping\"}}}}}",
         "unsupported type"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"z\": {}}}}}",
         "unknown bone"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"a\": {\"rotate\": "
         "[{\"time\": 1}, {\"time\": 0.5}]}}}}}",
         "go backwards"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"a\": {\"rotate\": "
         "[{\"time\": 0, \"curve\": [1.25, 0, 0.75, 1]}]}}}}}",
         "four Bezier handles"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"a\": {\"rotate\": "
         "[{\"time\": 0, \"curve\": [0.25, 0, 0.75]}]}}}}}",
         "four Bezier handles"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"a\": {\"rotate\": "
         "[{\"time\": 0, \"curve\": \"smooth\"}]}}}}}",
         "four Bezier handles"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"events\": [{\"time\": 0, \"name\": "
         "\"e\"}]}}}",
         "unknown event"},
        {"{\"bones\": [{\"name\": \"a\", \"x\": 1e300}]}", "out of range"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Refused data gives no object at all, not a partly filled one.
        EXPECT_EQ(Read(c.json, &error), nullptr) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(SkeletonData, AtlasRegionsOutsideTheirPageOrWithBadNumbersAreRefused) {
    // In the first text the region starts at 8 and is 16 wide, so it ends at 24 on a page of 16.
    // The others have a negative position, a pair without its comma, a negative height and a
    // letter in place of a number.
    const char* cases[] = {
        "p.png\nsize: 16,16\nr\n  xy: 8, 0\n  size: 16, 16\n",
        "p.png\nsize: 16,16\nr\n  xy: -1, 0\n  size: 4, 4\n",
        "p.png\nsize: 16,16\nr\n  xy: 0 0\n",
        "p.png\nsize: 16,16\nr\n  xy: 0, 0\n  size: 2, -2\n",
        "p.png\nsize: 16,x\n",
    };
    for (const char* text : cases) {
        SkeletonAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.parse(text, std::strlen(text), &error)) << text;
        // The loader must say why it refused, but the wording is left open here.
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SkeletonData, StoredTextsAreUnscrambledIntoCopies) {
    std::vector<uint8_t> entry;
    // Besides loading the sprite, this hands back the stored bytes it was loaded from, which the
    // rest of the test reads again.
    auto first = LoadHero(&entry);
    ASSERT_TRUE(first->is_loaded()) << first->error();
    // Copied after the first load and compared after the second, so a change made by the second
    // load would show.
    const std::vector<uint8_t> before = entry;
    // The entry's bytes stay scrambled: a second read of the same bytes loads as well.
    const std::string json = SkeletonFixture("hero.json");
    // The JSON starts 24 bytes into the entry. If its first 16 bytes equalled the fixture's, the
    // text would be lying there unscrambled.
    EXPECT_NE(std::memcmp(entry.data() + 24, json.data(), 16), 0);
    CSkeletonSprite second;
    // The sizes are those of the plain files, so scrambling must keep the length of a text. Had
    // the first load unscrambled the entry in place, this one would unscramble plain text and fail
    // to parse it.
    EXPECT_TRUE(second.load_from_data(entry.data() + 24, uint32_t(json.size()),
                                      uint32_t(SkeletonFixture("hero.atlas").size()),
                                      uint32_t(SkeletonFixture("hero.png").size()), 64, 64))
        << second.error();
    EXPECT_EQ(entry, before);
    std::vector<uint8_t> text(json.begin(), json.end());
    // Both functions work in place, and the second undoes the first over the same length.
    skeleton_scramble(text.data(), text.size());
    skeleton_unscramble(text.data(), text.size());
    EXPECT_EQ(std::string(text.begin(), text.end()), json);
}

}  // namespace
