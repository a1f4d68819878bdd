// Skeleton readers: atlas text, skeleton JSON, and a small valid skeleton changed at the places the
// input names, posed, bounded and collided when it still reads.
#include <cstdint>
#include <string>

#include "engine/code/consoles.h"
#include "engine/skeleton/skeleton_sprite.h"
#include "engine/sprite/sprite.h"

namespace {

// Feeds the input to the skeleton readers in three ways. It is first parsed directly as an atlas
// and as JSON, the JSON against the fixed atlas below. Then its bytes overwrite places in the
// valid skeleton, and last it is appended to that skeleton. The latter two go through Exercise,
// which loads a sprite and poses it only when loading succeeds.
const char kAtlas[] =
    "page.png\nsize: 32,32\nr\n  xy: 0, 0\n  size: 16, 16\nb\n  rotate: true\n  xy: 16, 0\n  size: 8, 16\n";

const char kSkeleton[] =
    R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 4, "rotation": 30}],
"slots": [{"name": "s", "bone": "root", "attachment": "r"}, {"name": "m", "bone": "arm", "attachment": "m"},
{"name": "h", "bone": "arm", "attachment": "h"}],
"skins": {"default": {"s": {"r": {"width": 16, "height": 16}}, "m": {"m": {"type": "mesh", "path": "b",
"vertices": [0, 0, 9, 0, 9, 9], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2]}},
"h": {"h": {"type": "boundingbox", "vertices": [-5, -5, 5, -5, 5, 5, -5, 5]}}}},
"events": {"e": {"int": 1}},
"animations": {"a": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 180}],
"translate": [{"time": 0.2, "x": 3, "y": 1, "curve": "stepped"}]}},
"slots": {"s": {"attachment": [{"time": 0.1, "name": null}], "color": [{"time": 0, "color": "ff00ff80"}]}},
"events": [{"time": 0.3, "name": "e"}]}}})";

// The entry holds the JSON and the atlas back to back without a NUL between them, so the loader
// depends on the two lengths. Each part is scrambled on its own.
void Exercise(const std::string& json) {
    std::vector<uint8_t> entry(json.begin(), json.end());
    entry.insert(entry.end(), kAtlas, kAtlas + sizeof kAtlas - 1);
    skeleton_scramble(entry.data(), json.size());
    skeleton_scramble(entry.data() + json.size(), sizeof kAtlas - 1);
    CSkeletonSprite sprite;
    if (!sprite.load_from_data(entry.data(), uint32_t(json.size()), uint32_t(sizeof kAtlas - 1), 0, 32, 32))
        return;
    // Declared after the sprite it is made from, so it is destroyed first.
    CSkeletonInstance state(sprite);
    // The frames go forward, back, far ahead and below zero. Frame -5 also passes -1.5 and an
    // angle of -50.
    for (int32_t frame : {0, 7, 3, 40, -5}) {
        state.apply_pose(frame, 10, 20, frame < 0 ? -1.5f : 1.0f, 0.5f, float(frame * 10), nullptr);
        state.collide_point(frame, 10, 20, 1, 1, 0, 12, 21);
        state.collide_rectangle(frame, 10, 20, 1, 1, 0, 0, 0, 30, 30);
        state.collide_circle(frame, 10, 20, 1, 1, 0, SpriteBox{0, 0, 0, 40});
        state.get_num_bounds();
    }
    state.animation_set_frame(0, 1e9f);
    state.skin_set(nullptr);
    CSkeletonInstance::copy_pose(state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Console_SetPrintSuppressed(true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    SkeletonAtlas atlas;
    std::string error;
    atlas.parse(text.data(), text.size(), &error);
    SkeletonAtlas fixed;
    fixed.parse(kAtlas, sizeof kAtlas - 1, &error);
    SkeletonData::read(text.data(), text.size(), fixed, &error);
    // The valid skeleton with the input's (place, byte) pairs written into it.
    std::string json = kSkeleton;
    // The pair (10, 65) writes 'A' at place 70. The modulo keeps larger places inside the text,
    // and an odd last byte is ignored.
    for (size_t i = 0; i + 1 < size; i += 2) json[data[i] * 7u % json.size()] = char(data[i + 1]);
    Exercise(json);
    Exercise(kSkeleton + text);
    return 0;
}
