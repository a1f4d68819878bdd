#include "engine/data/form_container.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/data/game_data_format.h"

namespace {

void AppendWord32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

// A container of the given chunks; the length word is fixed up unless told otherwise.
std::vector<uint8_t> Container(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> bytes = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    for (const auto& [tag, data] : chunks) {
        bytes.insert(bytes.end(), tag.begin(), tag.end());
        AppendWord32(bytes, uint32_t(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    const uint32_t length = uint32_t(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = uint8_t(length >> (8 * i));
    return bytes;
}

TEST(FormContainer, ReadsChunksInOrderWithTheirLengths) {
    const auto bytes = Container({{"GEN8", {1, 2, 3, 4}}, {"CODE", {}}, {"STRG", {9, 9}}});
    FormContainer form;
    ASSERT_TRUE(form.Open(bytes.data(), bytes.size())) << form.Error();
    ASSERT_EQ(form.Chunks().size(), 3u);
    EXPECT_EQ(gamedata::TagText(form.Chunks()[0].tag), "GEN8");
    EXPECT_EQ(form.Chunks()[0].length, 4u);
    EXPECT_EQ(form.Chunks()[0].data[3], 4);
    EXPECT_EQ(form.Chunks()[1].length, 0u);
    EXPECT_EQ(form.Chunks()[2].offset, 8u + 12u + 8u);
    EXPECT_NE(form.Find(gamedata::MakeTag("STRG")), nullptr);
    EXPECT_EQ(form.Find(gamedata::MakeTag("TXTR")), nullptr);
}

TEST(FormContainer, RefusesMalformedContainersWithAMessage) {
    auto notForm = Container({{"GEN8", {1, 2, 3, 4}}});
    notForm[0] = 'X';

    auto pastEnd = Container({{"GEN8", {1, 2, 3, 4}}});
    pastEnd[12] = 200;  // the chunk claims more bytes than there are

    auto lengthMismatch = Container({{"GEN8", {1, 2, 3, 4}}});
    lengthMismatch[4] += 1;

    auto truncatedHeader = Container({{"GEN8", {1, 2, 3, 4}}});
    truncatedHeader.insert(truncatedHeader.end(), {'S', 'T', 'R'});
    truncatedHeader[4] += 3;

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"not FORM", notForm, "does not start with \"FORM\""},
        {"chunk past end", pastEnd, "runs past the end"},
        {"length mismatch", lengthMismatch, "does not match the size"},
        {"truncated chunk header", truncatedHeader, "truncated chunk header"},
        {"too short", {'F', 'O'}, "too short"},
    };
    for (const auto& c : cases) {
        FormContainer form;
        EXPECT_FALSE(form.Open(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_NE(form.Error().find(c.message), std::string::npos) << c.name << ": " << form.Error();
        EXPECT_TRUE(form.Chunks().empty()) << c.name;
    }
}

TEST(FormContainer, ReadsTextsOnlyWithinTheData) {
    // Chunk data starts at 16: a zero word, then the text "hi" with its length word at 20.
    std::vector<uint8_t> data;
    AppendWord32(data, 0);
    AppendWord32(data, 2);
    data.insert(data.end(), {'h', 'i', 0});
    auto bytes = Container({{"STRG", data}});
    FormContainer form;
    ASSERT_TRUE(form.Open(bytes.data(), bytes.size())) << form.Error();
    std::string text;
    ASSERT_TRUE(form.ReadText(24, text));
    EXPECT_EQ(text, "hi");
    EXPECT_FALSE(form.ReadText(2, text));             // no room for the length word
    EXPECT_FALSE(form.ReadText(bytes.size(), text));  // at the very end
    uint32_t word = 0;
    EXPECT_FALSE(form.ReadU32(bytes.size() - 2, word));
}

}  // namespace
