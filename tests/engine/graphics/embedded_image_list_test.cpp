// The EMBI chunk: named texture-page entries found by exact name or by part of a name.

#include "engine/graphics/embedded_image_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/data/chunk_reader.h"
#include "engine/data/form_container.h"
#include "engine/graphics/texture_page.h"

namespace {

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void Append32(std::vector<uint8_t>& b, uint32_t v) {
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, v);
}

// A container with one EMBI chunk; each image's name and 22-byte page entry follow the pairs.
// A name of nullptr stores offset 0; `version` and `count_override` let a test break the chunk.
std::vector<uint8_t> MakeContainer(const std::vector<const char*>& names, uint32_t version = 1,
                                   uint32_t count_override = 0, uint32_t bad_entry = 0) {
    std::vector<uint8_t> b = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'E', 'M', 'B', 'I', 0, 0, 0, 0};
    const size_t body = b.size();
    Append32(b, version);
    Append32(b, count_override != 0 ? count_override : uint32_t(names.size()));
    const size_t pairs = b.size();
    b.resize(b.size() + 8 * names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != nullptr) {
            Append32(b, uint32_t(std::strlen(names[i])));
            Put32(b, pairs + 8 * i, uint32_t(b.size()));
            for (const char* c = names[i]; *c != 0; ++c) b.push_back(uint8_t(*c));
            b.push_back(0);
        }
        while (b.size() % 4 != 0) b.push_back(0);
        Put32(b, pairs + 8 * i + 4, bad_entry != 0 ? bad_entry : uint32_t(b.size()));
        b.resize(b.size() + 22, uint8_t(i + 1));
        while (b.size() % 4 != 0) b.push_back(0);
    }
    Put32(b, 4, uint32_t(b.size() - 8));
    Put32(b, 12, uint32_t(b.size() - body));
    return b;
}

bool Load(const std::vector<uint8_t>& bytes) {
    FormContainer form;
    if (!form.Open(bytes.data(), bytes.size())) return false;
    ChunkReader reader(form, form.Chunks().front());
    return EmbeddedImages_LoadChunk(reader);
}

class EmbeddedImageListTest : public ::testing::Test {
protected:
    void TearDown() override { EmbeddedImages_Clear(); }
};

TEST_F(EmbeddedImageListTest, FindsByExactNameOrByPart) {
    const std::vector<uint8_t> bytes = MakeContainer({"pt_shape_pixel", "my_pt_shape_disk", "pt_shape_disk"});
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(EmbeddedImage_Count(), 3);
    const uint8_t* base = bytes.data();
    TexturePageEntry* pixel = EmbeddedImage_Find("pt_shape_pixel", false);
    ASSERT_NE(pixel, nullptr);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(pixel)[0], 1);  // first image's entry bytes
    EXPECT_GT(reinterpret_cast<const uint8_t*>(pixel), base);
    // By part of a name the first match in the list wins; the exact search takes the exact one.
    TexturePageEntry* part = EmbeddedImage_Find("pt_shape_disk", true);
    TexturePageEntry* exact = EmbeddedImage_Find("pt_shape_disk", false);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(part)[0], 2);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(exact)[0], 3);
    // The tail of a longer name is found by part, not exactly.
    EXPECT_NE(EmbeddedImage_Find("_pixel", true), nullptr);
    EXPECT_EQ(EmbeddedImage_Find("_pixel", false), nullptr);
    EXPECT_EQ(EmbeddedImage_Find(nullptr, true), nullptr);
    EXPECT_EQ(EmbeddedImage_Find("pt_shape_snow", true), nullptr);
}

TEST_F(EmbeddedImageListTest, UnnamedImagesMatchOnlyTheEmptyName) {
    const std::vector<uint8_t> bytes = MakeContainer({nullptr, "flare"});
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(EmbeddedImage_Find("flare", false), EmbeddedImage_Find("fla", true));
    EXPECT_NE(EmbeddedImage_Find("", false), nullptr);
}

TEST_F(EmbeddedImageListTest, BadChunksAreRefusedAndLeaveAnEmptyList) {
    ASSERT_TRUE(Load(MakeContainer({"a"})));
    EXPECT_FALSE(Load(MakeContainer({"a"}, 2)));
    EXPECT_EQ(EmbeddedImage_Count(), 0);
    EXPECT_FALSE(Load(MakeContainer({"a"}, 1, 0x10000000)));     // count beyond the chunk
    EXPECT_FALSE(Load(MakeContainer({"a"}, 1, 0, 0x7FFFFFF0)));  // page entry beyond the data
    EXPECT_EQ(EmbeddedImage_Count(), 0);
    EXPECT_EQ(EmbeddedImage_Find("a", false), nullptr);
}

}  // namespace
