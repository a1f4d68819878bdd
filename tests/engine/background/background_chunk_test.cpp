// BGND entries packed by the packer from a data folder and read back through the loader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/background/background.h"
#include "engine/background/background_table.h"
#include "engine/graphics/texture_page.h"
#include "engine/runner/game_loader.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"
#include "tools/packer/png_image.h"
#include "tools/packer/resource_reader.h"

namespace fs = std::filesystem;

namespace {

// Builds an opaque image of one colour, four bytes per pixel, so 20 x 12 gives 240 pixels and 960
// bytes.
Image Solid(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {10, 200, 30, 255});
    return image;
}

class BackgroundChunkTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes that run side by side apart. Removing
    // the folder first clears what a run that ended before TearDown left behind.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("background_chunk_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "backgrounds");
    }
    // The background table outlives a test while its page entries point into bytes_, so it is
    // reset here, before the fixture and its bytes go.
    void TearDown() override {
        fs::remove_all(dir_);
        Background_Reset();
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // Runs the folder through the packer and straight back through the loader. Ids and code
    // indices are assigned before PackGame turns the project into bytes, and both loader passes
    // work on that same buffer. The result is that of the second pass.
    bool PackFolder() {
        GameProject p;
        p.header.projectName = "BackgroundTest";
        ReadResources(dir_, p);
        NumberPlacedIds(p);
        AssignCodeIndices(p);
        bytes_ = PackGame(p);
        chunk_first_pass(bytes_.data(), bytes_.size());
        return chunk_dispatch(bytes_.data(), bytes_.size());
    }
    fs::path dir_;
    // Must stay unchanged while the loaded backgrounds are in use, since their page entries are
    // addresses inside this buffer.
    std::vector<uint8_t> bytes_;
};

// The order in index.txt sets the indices: bg_sky becomes 0 and bg_none 1. The second has no image
// and so checks the path without a page entry.
TEST_F(BackgroundChunkTest, PackedBackgroundsReadBackWithTheirPageEntries) {
    const std::vector<uint8_t> png = EncodePng(Solid(20, 12));
    Write("backgrounds/sky.png", std::string(png.begin(), png.end()));
    Write("backgrounds/index.txt", "bg_sky\nbg_none\n");
    Write("backgrounds/bg_sky.json", R"({"image": "sky.png", "transparent": true, "preload": true})");
    Write("backgrounds/bg_none.json", "{}");
    ASSERT_TRUE(PackFolder());
    ASSERT_EQ(Background_Count(), 2);
    EXPECT_EQ(Background_FindByName("bg_sky"), 0);
    EXPECT_EQ(Background_FindByName("bg_none"), 1);

    const CBackground* sky = Background_Get(0);
    EXPECT_TRUE(sky->get_transparent());
    // The JSON leaves smooth out, which reads back as false.
    EXPECT_FALSE(sky->get_smooth());
    EXPECT_TRUE(sky->get_preload());
    EXPECT_EQ(sky->get_width(), 20);
    EXPECT_EQ(sky->get_height(), 12);
    ASSERT_NE(sky->get_page_entry(), nullptr);
    EXPECT_FALSE(sky->owns_page_entry());
    EXPECT_EQ(sky->get_texture_handle(), reinterpret_cast<intptr_t>(sky->get_page_entry()));
    // The entry lies inside the loaded data.
    const auto* at = reinterpret_cast<const uint8_t*>(sky->get_page_entry());
    EXPECT_GE(at, bytes_.data());
    EXPECT_LT(at, bytes_.data() + bytes_.size());

    const CBackground* none = Background_Get(1);
    EXPECT_EQ(none->get_page_entry(), nullptr);
    EXPECT_EQ(none->get_width(), 0);
    EXPECT_EQ(none->get_height(), 0);
    // The handle is the entry's address when there is one, and -1 when there is none.
    EXPECT_EQ(none->get_texture_handle(), -1);
}

// A hand-made entry: the size is the entry's full size, not its cropped source.
TEST(BackgroundEntryTest, SizeComesFromTheFullSizeOfTheEntry) {
    alignas(4) uint8_t data[64] = {};
    // The third word turns smooth on, and the last is the offset of the page entry from the start
    // of the data, 40 here.
    const uint32_t words[5] = {0, 0, 1, 0, 40};
    std::memcpy(data, words, sizeof(words));
    // The source is 32 x 31 and sits one row down in a full size of 32 x 32, so a height taken
    // from the source would read 31.
    const TexturePageEntry entry{0, 0, 32, 31, 0, 1, 32, 31, 32, 32, 3};
    std::memcpy(data + 40, &entry, sizeof(entry));
    CBackground b;
    EXPECT_TRUE(b.load_from_chunk(data, data));
    EXPECT_EQ(b.get_width(), 32);
    EXPECT_EQ(b.get_height(), 32);
    EXPECT_FALSE(b.get_transparent());
    EXPECT_TRUE(b.get_smooth());
    EXPECT_EQ(b.get_page_entry(), reinterpret_cast<TexturePageEntry*>(data + 40));
    // The entry names texture 3, but the background made no texture of its own.
    EXPECT_EQ(b.get_texture(), -1);
    b.clear();
    EXPECT_EQ(b.get_page_entry(), nullptr);
    EXPECT_EQ(b.get_width(), 0);
    EXPECT_FALSE(b.get_smooth());
}

}  // namespace
