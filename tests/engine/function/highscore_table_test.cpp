/*
 * Exercises the highscore table through its ranks, its changed flag and its file form. The table
 * is shared state, so the fixture initialises it for each test and writes once to lower the flag;
 * the file tests then write into the save area and read back.
 */
#include "engine/io/highscore_table.h"

#include "tests/engine/function/save_area_fixture.h"

namespace {

class HighscoreTest : public BuiltinSaveAreaTest {
protected:
    void SetUp() override {
        BuiltinSaveAreaTest::SetUp();
        highscore_init();
        highscore_write_file("");  // clears the changed flag
    }
};

TEST_F(HighscoreTest, InsertionOrder) {
    highscore_add("AAA", 1);
    EXPECT_STREQ(highscore_name(1), "AAA");
    EXPECT_STREQ(highscore_name(2), "<nobody>");
    EXPECT_TRUE(highscore_changed());
    highscore_add("B", 5);
    highscore_add("C", 5);
    EXPECT_STREQ(highscore_name(1), "B");
    EXPECT_STREQ(highscore_name(2), "C");  // equal scores go below
    EXPECT_EQ(highscore_value(3), 1);
    // Lowers the changed flag again, so the check below sees only the effect of adding "Z".
    highscore_write_file("");
    highscore_add("Z", 0);  // not above position 10
    EXPECT_FALSE(highscore_changed());
    // Ranks run from 1 to 10; outside them the name is null and the value 0.
    EXPECT_EQ(highscore_name(11), nullptr);
    EXPECT_EQ(highscore_value(0), 0);
}

TEST_F(HighscoreTest, FileLayoutAndRoundTrip) {
    highscore_set_entry(1, "ABCDE", 7);
    highscore_set_entry(2, "ABCD", -2);
    const std::string path = save_ + "/hiscore.dat";
    highscore_write_file(path.c_str());
    const std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 4), "HISC");
    // Byte 4 is the low byte of the stored file size, so this comparison holds only while the file
    // is shorter than 256 bytes.
    EXPECT_EQ(uint8_t(bytes[4]), bytes.size());
    EXPECT_EQ(bytes.substr(8, 4), std::string("\x05\0\0\0", 4));
    // Names are padded with 0xF0 to a multiple of four, while the length field keeps the real 5.
    // "ABCD" needs no padding.
    EXPECT_EQ(bytes.substr(12, 8), "ABCDE\xF0\xF0\xF0");
    EXPECT_EQ(bytes.substr(20, 4), std::string("\x07\0\0\0", 4));
    EXPECT_EQ(bytes.substr(24, 8), std::string("\x04\0\0\0", 4) + "ABCD");
    // Emptied first, so what is read next can only come from the file.
    highscore_clear();
    highscore_read_file(path.c_str());
    EXPECT_STREQ(highscore_name(1), "ABCDE");
    EXPECT_EQ(highscore_value(2), -2);
    EXPECT_STREQ(highscore_name(3), "<nobody>");
}

TEST_F(HighscoreTest, EmptyNameLoadsAsNoNameAndWritesScoreZero) {
    highscore_set_entry(2, "", 9);
    const std::string path = save_ + "/hiscore.dat";
    highscore_write_file(path.c_str());
    highscore_read_file(path.c_str());
    EXPECT_EQ(highscore_name(2), nullptr);
    // The first write stored score 9; now that the name is null, this one stores 0.
    highscore_write_file(path.c_str());
    highscore_read_file(path.c_str());
    EXPECT_EQ(highscore_value(2), 0);
}

TEST_F(HighscoreTest, HostileFilesKeepTheTableSafe) {
    const std::string path = save_ + "/hiscore.dat";
    WriteFile(path, std::string("HISC\xFF\0\0\0", 8));  // claims more than it holds
    highscore_read_file(path.c_str());
    EXPECT_STREQ(highscore_name(1), "<nobody>");
    // Lengths past the data, above 256, and a truncated record.
    const std::string bodies[] = {std::string("\x40\0\0\0", 4) + "AB", std::string("\x00\x02\0\0", 4),
                                  std::string("\x02\0\0\0", 4) + "AB"};
    for (const std::string& body : bodies) {
        std::string file = "HISC" + std::string(4, '\0') + body;
        // Makes the size field match, so that the fault lies in the record and not in the header.
        file[4] = char(file.size());
        WriteFile(path, file);
        highscore_read_file(path.c_str());
        for (int i = 1; i <= 10; ++i) highscore_name(i);
    }
    EXPECT_FALSE(highscore_changed());
}

}  // namespace
