// Skeleton sprites in the sprite table: entries of the sprite chunk and ".json" files.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/code/consoles.h"
#include "engine/data/chunk_reader.h"
#include "engine/skeleton/skeleton_sprite_wiring.h"
#include "engine/sprite/sprite.h"
#include "tests/engine/io/save_area_fixture.h"
#include "tests/engine/skeleton/skeleton_test_support.h"

namespace {

// A container holding one sprite chunk with one extended entry of kind 2.
std::vector<uint8_t> ContainerWith(const std::vector<uint8_t>& skeleton) {
    std::vector<uint8_t> bytes;
    // Appends one 32-bit word in the machine's byte order; memcpy avoids writing through a pointer
    // that may not be aligned.
    const auto word = [&](uint32_t v) {
        const size_t at = bytes.size();
        bytes.resize(at + 4);
        std::memcpy(&bytes[at], &v, 4);
    };
    bytes.insert(bytes.end(), {'F', 'O', 'R', 'M'});
    // This length and the chunk's are written as 0 to hold their places and are filled in at the
    // end, when the size is known.
    word(0);
    bytes.insert(bytes.end(), {'S', 'P', 'R', 'T'});
    word(0);
    for (int32_t w : {0, 64, 64, 0, 63, 63, 0, 1, 0, 1, 0, 1, 32, 32, -1}) word(uint32_t(w));
    word(1);  // version
    word(2);  // kind: skeleton
    bytes.insert(bytes.end(), skeleton.begin(), skeleton.end());
    while (bytes.size() % 4 != 0) bytes.push_back(0);
    // Each length leaves out what precedes it and its own 8-byte header. With 24 bytes of skeleton
    // data the container has 108 bytes, so the form's length is 100 and the chunk's 92. The
    // padding has to be added before this, since it counts in both.
    const uint32_t form = uint32_t(bytes.size() - 8), chunk = uint32_t(bytes.size() - 16);
    std::memcpy(&bytes[4], &form, 4);
    std::memcpy(&bytes[12], &chunk, 4);
    return bytes;
}

// Opens the container and loads its single sprite entry, which starts at byte 16, after the two
// 8-byte headers. The reader is local, so its error text is copied out for the caller; a null
// sprite goes with a non-empty error.
std::unique_ptr<CSprite> LoadEntry(std::vector<uint8_t>& bytes, std::string* error) {
    FormContainer form;
    EXPECT_TRUE(form.Open(bytes.data(), bytes.size())) << form.Error();
    ChunkReader reader(form, form.Chunks().front());
    std::unique_ptr<CSprite> sprite = CSprite::Load(reader, 16);
    *error = reader.Error();
    return sprite;
}

// The sprites reach the skeleton sprites through the hooks start-up fills.
class SkeletonSpriteEntry : public ::testing::Test {
protected:
    void SetUp() override { skeleton_sprite_hooks_install(); }
};

TEST_F(SkeletonSpriteEntry, AnEntryOfKindTwoHoldsTheSkeleton) {
    const std::string json = SkeletonFixture("hero.json"), atlas = SkeletonFixture("hero.atlas");
    std::vector<uint8_t> bytes = ContainerWith(SkeletonEntryData(json, atlas, SkeletonFixture("hero.png")));
    const std::vector<uint8_t> before = bytes;
    std::string error;
    std::unique_ptr<CSprite> sprite = LoadEntry(bytes, &error);
    ASSERT_NE(sprite, nullptr) << error;
    EXPECT_EQ(sprite->kind, kSpriteKindSkeleton);
    EXPECT_EQ(sprite->frame_count, kSkeletonFrameCount);
    ASSERT_NE(sprite->skeleton, nullptr);
    EXPECT_EQ(sprite->skeleton->data()->animations.size(), 2u);
    EXPECT_EQ(bytes, before);  // the game data is not unscrambled in place
    sprite->clear();
    EXPECT_EQ(sprite->skeleton, nullptr);
}

TEST_F(SkeletonSpriteEntry, LengthsBeyondTheChunkFailTheReader) {
    std::vector<uint8_t> data = SkeletonEntryData("{}", "p\n", "");
    // Still positive as a signed 32-bit number, so a check for negative lengths alone would let it
    // through.
    const uint32_t huge = 0x7FFFFFF0;
    // Byte 4 is the second word of the entry data, the length of the JSON text; the word before it
    // is not read.
    std::memcpy(&data[4], &huge, 4);
    std::vector<uint8_t> bytes = ContainerWith(data);
    std::string error;
    EXPECT_EQ(LoadEntry(bytes, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

// Unlike a bad length, bad contents do not fail the reader. The sprite itself comes back, with no
// skeleton and no frames, and the reason goes to the console.
TEST_F(SkeletonSpriteEntry, BadSkeletonDataRefusesTheSkeletonWithAMessage) {
    std::vector<uint8_t> bytes = ContainerWith(
        SkeletonEntryData("{\"bones\": []}", SkeletonFixture("hero.atlas"), SkeletonFixture("hero.png")));
    std::string error, log;
    DebugConsole.CaptureInto(&log);
    std::unique_ptr<CSprite> sprite = LoadEntry(bytes, &error);
    DebugConsole.CaptureInto(nullptr);
    ASSERT_NE(sprite, nullptr) << error;
    EXPECT_EQ(sprite->skeleton, nullptr);
    EXPECT_EQ(sprite->frame_count, 0);
    EXPECT_NE(log.find("Skeleton sprite refused: skeleton has no bones"), std::string::npos) << log;
}

class SkeletonSpriteFile : public ::testing::Test {
protected:
    void SetUp() override { skeleton_sprite_hooks_install(); }
    // Built with each test object, before SetUp runs, so the folders are there when a test writes
    // its files.
    ScratchSaveArea area_{"skeleton_file"};
};

TEST_F(SkeletonSpriteFile, AJsonPathLoadsTheAtlasAndSkeletonBesideIt) {
    for (const char* name : {"hero.json", "hero.atlas", "hero.png"})
        ScratchSaveArea::write_file(area_.bin + "/art/" + name, SkeletonFixture(name));
    CSprite sprite;
    std::string log;
    DebugConsole.CaptureInto(&log);
    // The backslash and the capital extension are deliberate differences from the file written
    // above as art/hero.json; the name must still find it and be seen as a skeleton.
    const bool loaded = sprite.load_from_file("art\\hero.JSON", 1, false, true, false, false, 0, 0, 1);
    DebugConsole.CaptureInto(nullptr);
    ASSERT_TRUE(loaded) << log;
    EXPECT_EQ(sprite.kind, kSpriteKindSkeleton);
    EXPECT_EQ(sprite.frame_count, kSkeletonFrameCount);
    // The whole log is compared, so an extra warning or another order of these lines fails the
    // test too.
    EXPECT_EQ(log,
              "First region name: red, x: 0, y: 0\n"
              "First page name: hero.png, size: 64, 64\n"
              "Default skin name: default\n");
}

// The atlas name comes from the JSON name with its extension replaced. When that file cannot be
// read, loading goes on as for an image; JSON text is no image, so the call fails and the kind
// stays 0.
TEST_F(SkeletonSpriteFile, WithoutItsAtlasTheJsonIsReadAsAnImage) {
    ScratchSaveArea::write_file(area_.bin + "/lone.json", SkeletonFixture("hero.json"));
    CSprite sprite;
    std::string log;
    DebugConsole.CaptureInto(&log);
    EXPECT_FALSE(sprite.load_from_file("lone.json", 1, false, true, false, false, 0, 0, 1));
    DebugConsole.CaptureInto(nullptr);
    EXPECT_EQ(sprite.kind, 0);
    EXPECT_NE(log.find("Error: cannot read lone.atlas"), std::string::npos) << log;
}

TEST_F(SkeletonSpriteFile, NamesOutsideTheGameFoldersAreNotRead) {
    // The folder is inside the scratch root but beside the game's folders. All three files are
    // really written there, so the refusal comes from the location and not from a missing file.
    const std::string outside = area_.root.string() + "/outside/";
    for (const char* name : {"hero.json", "hero.atlas", "hero.png"})
        ScratchSaveArea::write_file(outside + name, SkeletonFixture(name));
    CSkeletonSprite skeleton;
    std::string log;
    DebugConsole.CaptureInto(&log);
    EXPECT_FALSE(skeleton.load_from_file((outside + "hero.json").c_str()));
    DebugConsole.CaptureInto(nullptr);
}

}  // namespace
