#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/data/game_data_format.h"
#include "engine/data/game_header.h"
#include "engine/path/path_table.h"
#include "engine/runner/game_loader.h"
#include "engine/sprite/sprite_table.h"

namespace {

void GameLoaderHostilePut32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

// A container of the given chunks with a correct length word.
std::vector<uint8_t> GameLoaderHostileContainer(
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> bytes = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    for (const auto& [tag, data] : chunks) {
        bytes.insert(bytes.end(), tag.begin(), tag.end());
        GameLoaderHostilePut32(bytes, uint32_t(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    const uint32_t length = uint32_t(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = uint8_t(length >> (8 * i));
    return bytes;
}

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    for (uint32_t word : words) GameLoaderHostilePut32(bytes, word);
    return bytes;
}

struct Result {
    bool loaded;
    std::string log;
};

Result Dispatch(const std::vector<uint8_t>& bytes) {
    testing::internal::CaptureStderr();
    const bool loaded = chunk_dispatch(bytes.data(), bytes.size());
    return {loaded, testing::internal::GetCapturedStderr()};
}

TEST(GameLoaderHostile, UnknownChunkWithDataFailsAfterLoadingTheRest) {
    const auto bytes =
        GameLoaderHostileContainer({{"PATH", Words({0})}, {"ZZZZ", {1, 2, 3, 4}}, {"SPRT", Words({0})}});
    const Result result = Dispatch(bytes);
    EXPECT_FALSE(result.loaded);
    EXPECT_NE(result.log.find("unknown Chunk ZZZZ:"), std::string::npos);
    EXPECT_EQ(Sprite_Count(), 0);
}

TEST(GameLoaderHostile, UnknownChunkWithoutDataIsSkippedSilently) {
    const Result result = Dispatch(GameLoaderHostileContainer({{"ZZZZ", {}}, {"PATH", Words({0})}}));
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(result.log.find("unknown Chunk"), std::string::npos);
}

TEST(GameLoaderHostile, ContainerWithAWrongLengthWordIsRefused) {
    auto bytes = GameLoaderHostileContainer({{"PATH", Words({0})}});
    bytes[4] += 1;
    const Result result = Dispatch(bytes);
    EXPECT_FALSE(result.loaded);
    EXPECT_NE(result.log.find("does not match the size"), std::string::npos);
}

TEST(GameLoaderHostile, OffsetsAndCountsPastTheChunkAreRefusedWithAMessage) {
    // Chunk data starts at offset 16 (container header 8, chunk header 8).
    const struct {
        const char* name;
        std::string tag;
        std::vector<uint8_t> data;
    } cases[] = {
        {"path count past the chunk", "PATH", Words({1000})},
        {"path record outside the chunk", "PATH", Words({1, 5000})},
        {"path points past the chunk", "PATH", Words({1, 24, 0, 0, 0, 0, 0x10000000})},
        {"path name not a text", "PATH", Words({1, 24, 999999, 0, 0, 4, 0})},
        {"sprite frame count past the chunk", "SPRT",
         Words({1, 24, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF})},
        {"room list offset outside", "ROOM",
         Words({1, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFF00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        // The event-type count lies at word 10 without physics fields, at word 22 with them.
        {"object event type count past the chunk", "OBJT",
         Words({1, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF0000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF0000})},
        {"font too short for its code table", "FONT", Words({0})},
        {"extension file count past the chunk", "EXTN", Words({1, 12, 0, 0, 0, 0x7FFFFFFF})},
        {"texture data outside", "TXTR", Words({1, 24, 0, 0xFFFFFFF0})},
        {"audio size past the chunk", "AUDO", Words({1, 24, 0x40000000})},
        {"language counts past the chunk", "LANG", Words({1, 5, 5})},
        {"function count past the chunk", "FUNC", Words({0x7FFFFFFF, 0, 0})},
    };
    for (const auto& c : cases) {
        const Result result = Dispatch(GameLoaderHostileContainer({{c.tag, c.data}}));
        EXPECT_FALSE(result.loaded) << c.name;
        EXPECT_NE(result.log.find("Error on load: " + c.tag), std::string::npos) << c.name << "\n"
                                                                                 << result.log;
    }
}

// A version-0 header (no physics fields, no window values) whose room order starts at word 9.
std::vector<uint8_t> Header(std::initializer_list<uint32_t> order) {
    std::vector<uint8_t> bytes = Words({0, 0, 0, 0, 0, 0, 0, 0, 0, uint32_t(order.size())});
    for (uint32_t room : order) GameLoaderHostilePut32(bytes, room);
    return bytes;
}

// One object with one collision event of the subtype (chunk data at container offset 16 + header).
std::vector<uint8_t> ObjectWithCollision(uint32_t base, uint32_t subtype) {
    return Words({1,         base + 8,   0,          0, 0,         0,         0,
                  0,         0xFFFFFF9C, 0xFFFFFFFF, 5, base + 64, base + 64, base + 64,
                  base + 64, base + 68,  0,          1, base + 76, subtype,   0});
}

TEST(GameLoaderHostile, IdsAndIndicesBeyondTheirTablesAreRefusedWithAMessage) {
    const GameHeaderValues savedHeader = GameHeader();
    const std::vector<uint8_t> header = Header({});
    const uint32_t objects = 16 + uint32_t(header.size()) + 8;  // OBJT data after GEN8
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
        bool loads;
        std::string error;
    } cases[] = {
        {"collision with the only object",
         {{"GEN8", header}, {"OBJT", ObjectWithCollision(objects, 0)}},
         true,
         ""},
        {"collision with an object past the table, within the bound",
         {{"GEN8", header}, {"OBJT", ObjectWithCollision(objects, 171)}},
         true,
         ""},
        {"collision far past the table",
         {{"GEN8", header}, {"OBJT", ObjectWithCollision(objects, 5000)}},
         false,
         "OBJT: object 0: event 4 has subtype 5000, outside 0 to 1023"},
        {"huge collision subtype",
         {{"GEN8", header}, {"OBJT", ObjectWithCollision(objects, 0x10000000)}},
         false,
         "OBJT: object 0: event 4 has subtype 268435456"},
        {"negative collision subtype",
         {{"GEN8", header}, {"OBJT", ObjectWithCollision(objects, 0xFFFFFFFF)}},
         false,
         "OBJT: object 0: event 4 has subtype -1"},
        {"huge extension function id",
         {{"EXTN", Words({1, 24, 0, 0, 0, 1, 44, 0, 0, 0, 0, 1, 68, 0, 0x10000000, 0, 0, 0, 0})}},
         false,
         "EXTN: extension function id 268435456"},
        {"small extension function id",
         {{"EXTN", Words({1, 24, 0, 0, 0, 1, 44, 0, 0, 0, 0, 1, 68, 0, 3, 0, 0, 0, 0})}},
         true,
         ""},
        {"room order past the room table",
         {{"GEN8", Header({7})}, {"ROOM", Words({1, 0})}},
         false,
         "ROOM: room order entry 0 names room 7"},
        {"room order naming an empty slot",
         {{"GEN8", Header({0})}, {"ROOM", Words({1, 0})}},
         false,
         "ROOM: room order entry 0 names room 0"},
        {"negative room order entry",
         {{"GEN8", Header({0xFFFFFFFF})}, {"ROOM", Words({1, 0})}},
         false,
         "ROOM: room order entry 0 names room -1"},
        {"empty room order", {{"GEN8", Header({})}, {"ROOM", Words({1, 0})}}, true, ""},
    };
    for (const auto& c : cases) {
        const Result result = Dispatch(GameLoaderHostileContainer(c.chunks));
        EXPECT_EQ(result.loaded, c.loads) << c.name << "\n" << result.log;
        if (!c.loads) {
            EXPECT_NE(result.log.find("Error on load: " + c.error), std::string::npos) << c.name << "\n"
                                                                                       << result.log;
        }
    }
    Dispatch({});
    GameHeader() = savedHeader;
}

TEST(GameLoaderHostile, FirstPassOnABrokenContainerReadsNothing) {
    auto bytes = GameLoaderHostileContainer({{"GEN8", Words({0x1001})}});
    bytes[4] += 4;
    testing::internal::CaptureStdout();
    VerboseConsole.SetEnabled(true);
    chunk_first_pass(bytes.data(), bytes.size());
    VerboseConsole.SetEnabled(false);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("InitPVLFunctions"), std::string::npos);
}

TEST(GameLoaderHostile, MissingDataFailsTheLoad) {
    EXPECT_FALSE(Dispatch({}).loaded);
}

}  // namespace
