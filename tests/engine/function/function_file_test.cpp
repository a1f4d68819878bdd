/*
 * Exercises the text, binary and older single-file builtins by writing through them and comparing
 * the bytes that reach disk. Opening returns a slot number that the later calls take, with text
 * and binary files numbered separately, while the older functions work on one current file and
 * take no slot. Output is held back until the file is closed, so tests close before they read the
 * stored file. Script errors collect in errors(), where several tests check both their wording and
 * their order.
 */
#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/code/function_table.h"
#include "engine/io/file_builtins.h"

#include <filesystem>

#include "tests/engine/function/builtin_call.h"
#include "tests/engine/function/save_area_fixture.h"

namespace {

class FileBuiltinsTest : public BuiltinSaveAreaTest {
protected:
    // Registering also closes any open files, so each test starts with its slots free; SlotLimit
    // relies on getting 1 first.
    void SetUp() override {
        BuiltinSaveAreaTest::SetUp();
        register_file_functions({Function_Add});
    }
    void TearDown() override {
        register_file_functions({Function_Add});  // closes what a test left open
        BuiltinSaveAreaTest::TearDown();
    }
};

TEST_F(FileBuiltinsTest, TextRoundTripWritesCrLf) {
    const double w = call_real(F_file_text_open_write, {"sub\\scores.txt"});
    ASSERT_GE(w, 1.0);
    // A lone line feed is stored as CR LF, and an existing CR LF stays as it is instead of gaining
    // a second CR.
    call_builtin(F_file_text_write_string, {w, "x\ny\r\nz"});
    call_builtin(F_file_text_writeln, {w});
    // A number is followed by one blank, which separates it from whatever is written next.
    call_builtin(F_file_text_write_real, {w, 0.5});
    EXPECT_FALSE(std::filesystem::exists(save_ + "/sub/scores.txt"));  // stored at close
    call_builtin(F_file_text_close, {w});
    EXPECT_EQ(ReadFile(save_ + "/sub/scores.txt"), "x\r\ny\r\nz\r\n0.5 ");

    const double r = call_real(F_file_text_open_read, {"sub/scores.txt"});
    ASSERT_GE(r, 1.0);
    // read_string stops before the line end and leaves it there, so a second call returns nothing.
    // Only readln moves past the line end, and it returns those characters as well.
    EXPECT_EQ(call_text(F_file_text_read_string, {r}), "x");
    EXPECT_EQ(call_text(F_file_text_read_string, {r}), "");  // at the line end, nothing consumed
    EXPECT_EQ(call_text(F_file_text_readln, {r}), "\r\n");
    EXPECT_EQ(call_text(F_file_text_readln, {r}), "y\r\n");
    EXPECT_EQ(call_text(F_file_text_readln, {r}), "z\r\n");
    EXPECT_EQ(call_real(F_file_text_read_real, {r}), 0.5);
    EXPECT_EQ(call_real(F_file_text_eof, {r}), 0.0);  // the blank after the number
    EXPECT_EQ(call_text(F_file_text_readln, {r}), " ");
    EXPECT_EQ(call_real(F_file_text_eof, {r}), 1.0);
    EXPECT_EQ(call_text(F_file_text_readln, {r}), "");
    call_builtin(F_file_text_close, {r});
    EXPECT_TRUE(errors().empty());
}

TEST_F(FileBuiltinsTest, ReadStringReadlnSequence) {
    WriteFile(bin_ + "/lines.txt", "a\r\nb");
    const double r = call_real(F_file_text_open_read, {"lines.txt"});
    EXPECT_EQ(call_text(F_file_text_read_string, {r}), "a");
    EXPECT_EQ(call_text(F_file_text_readln, {r}), "\r\n");
    EXPECT_EQ(call_text(F_file_text_read_string, {r}), "b");
    // The last line has no line end and read_string has taken its text, so nothing is left for
    // readln.
    EXPECT_EQ(call_text(F_file_text_readln, {r}), "");
}

TEST_F(FileBuiltinsTest, ByteOrderMark) {
    WriteFile(bin_ + "/bom.txt", "\xEF\xBB\xBFhi");
    const double r = call_real(F_file_text_open_read, {"bom.txt"});
    EXPECT_EQ(call_text(F_file_text_read_string, {r}), "hi");
    // The mark is skipped only for a file; text opened from a string keeps its three bytes.
    const double s = call_real(F_file_text_open_from_string, {"\xEF\xBB\xBFhi"});
    EXPECT_EQ(call_text(F_file_text_read_string, {s}), "\xEF\xBB\xBFhi");
}

TEST_F(FileBuiltinsTest, MissingAndBadSlots) {
    // A failed open prints to the console, so the output is captured; it is not a script error, as
    // the next check shows.
    testing::internal::CaptureStdout();
    EXPECT_EQ(call_real(F_file_text_open_read, {"nothing.txt"}), -1.0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(errors().empty());
    call_builtin(F_file_text_close, {5.0});  // a free slot: nothing
    EXPECT_TRUE(errors().empty());
    // Valid slots run from 1 to 31. 0 and 32 lie just outside and are reported, whereas closing
    // the free slot 5 was silent.
    call_builtin(F_file_text_close, {0.0});
    call_builtin(F_file_text_close, {32.0});
    call_builtin(F_file_text_read_string, {3.0});
    call_builtin(F_file_text_writeln, {3.0});
    // Closing a free binary slot is reported, unlike closing a free text slot.
    call_builtin(F_file_bin_close, {3.0});
    const std::vector<std::string> expected = {
        "Trying to close text file that has not been opened.",
        "Trying to close text file that has not been opened.", "File is not opened for reading.",
        "File not opened for writing.", "Trying to close unopened file."};
    EXPECT_EQ(errors(), expected);
}

// A file that is not there is named as the host would open it: "\\" is a separator.
TEST_F(FileBuiltinsTest, AFileThatIsNotThereIsNamedWithTheHostsSeparators) {
    const struct {
        const char* name;
        const char* said;
    } cases[] = {
        {"nothing.txt", "nothing.txt"},
        {"sub\\nothing.txt", "sub/nothing.txt"},
        {"sub\\deeper/nothing.txt", "sub/deeper/nothing.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        // The console keeps writing to this local string until it is told to stop, so the capture
        // must be switched off before the string goes out of scope at the end of the pass.
        DebugConsole.CaptureInto(&log);
        EXPECT_EQ(call_real(F_file_text_open_read, {c.name}), -1.0);
        DebugConsole.CaptureInto(nullptr);
        EXPECT_EQ(log, std::string("ERROR!!! :: Failed to open file: ") + c.said + "\n");
    }
}

TEST_F(FileBuiltinsTest, SlotLimit) {
    // Slots are handed out in ascending order from 1. All 31 stay open on purpose, so that the
    // next open fails; TearDown frees them.
    for (int i = 1; i <= 31; ++i) EXPECT_EQ(call_real(F_file_text_open_from_string, {"x"}), double(i));
    EXPECT_EQ(call_real(F_file_text_open_from_string, {"x"}), -1.0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Cannot open another file (maximum exceeded).");
    // The binary table is independent.
    const double b = call_real(F_file_bin_open, {"b.dat", 1.0});
    EXPECT_EQ(b, 1.0);
}

TEST_F(FileBuiltinsTest, BinaryFiles) {
    WriteFile(bin_ + "/data.bin", std::string("0123456789"));
    const double r = call_real(F_file_bin_open, {"data.bin", 0.0});
    ASSERT_GE(r, 1.0);
    EXPECT_EQ(call_real(F_file_bin_size, {r}), 10.0);
    EXPECT_EQ(call_real(F_file_bin_read_byte, {r}), double('0'));
    // Seeking beyond the end is accepted. The read there is what fails, giving 0 and an error.
    call_builtin(F_file_bin_seek, {r, 100.0});
    EXPECT_EQ(call_real(F_file_bin_read_byte, {r}), 0.0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Error reading byte.");
    call_builtin(F_file_bin_close, {r});

    // Mode 2 reads the bundle copy and stores the whole buffer into the save area.
    const double rw = call_real(F_file_bin_open, {"data.bin", 2.0});
    // Writing one byte at position 100 of a 10-byte file grows it to 101 bytes, with zeros filling
    // the gap. Only the low eight bits are kept, so 300 is stored as 44.
    call_builtin(F_file_bin_seek, {rw, 100.0});
    call_builtin(F_file_bin_write_byte, {rw, 300.0});
    EXPECT_EQ(call_real(F_file_bin_size, {rw}), 101.0);
    call_builtin(F_file_bin_close, {rw});
    const std::string stored = ReadFile(save_ + "/data.bin");
    ASSERT_EQ(stored.size(), 101u);
    EXPECT_EQ(stored.substr(0, 10), "0123456789");
    EXPECT_EQ(stored[50], '\0');
    EXPECT_EQ(uint8_t(stored[100]), 300 & 0xFF);
    EXPECT_EQ(ReadFile(bin_ + "/data.bin"), "0123456789");

    // Mode 1 empties the file only at close.
    const double w = call_real(F_file_bin_open, {"data.bin", 1.0});
    // Opening for writing has not touched the stored file yet. At close the single byte 65, the
    // letter A, replaces all 101 bytes.
    EXPECT_EQ(ReadFile(save_ + "/data.bin").size(), 101u);
    call_builtin(F_file_bin_write_byte, {w, 65.0});
    call_builtin(F_file_bin_close, {w});
    EXPECT_EQ(ReadFile(save_ + "/data.bin"), "A");
}

TEST_F(FileBuiltinsTest, NamesCannotLeaveTheSaveArea) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const double w = call_real(F_file_text_open_write, {"/tmp/outside_the_game.txt"});
    const double b = call_real(F_file_bin_open, {"../../escape.bin", 1.0});
    call_builtin(F_file_open_write, {"/tmp/legacy_outside.txt"});
    call_builtin(F_file_write_string, {"x"});
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(w, -1.0);
    // The binary open may either fail or return a slot. What matters is where the file ends up, so
    // it is closed to force the write before the disk is checked.
    if (b >= 1) call_builtin(F_file_bin_close, {b});
    EXPECT_FALSE(std::filesystem::exists("/tmp/outside_the_game.txt"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/legacy_outside.txt"));
    EXPECT_FALSE(std::filesystem::exists(root_.parent_path() / "escape.bin"));
}

TEST_F(FileBuiltinsTest, LegacyFileRoundTrip) {
    call_builtin(F_file_open_write, {"legacy.txt"});
    call_builtin(F_file_write_string, {"hello"});
    call_builtin(F_file_writeln, {});
    call_builtin(F_file_write_real, {0.5});
    call_builtin(F_file_close, {});
    // The older functions pad a number to ten characters with four decimals, where the text
    // functions write 0.5 and a blank.
    EXPECT_EQ(ReadFile(save_ + "/legacy.txt"), "hello\r\n    0.5000");
    call_builtin(F_file_open_read, {"legacy.txt"});
    EXPECT_EQ(call_text(F_file_read_string, {}), "hello");
    // No readln comes between the two reads: reading the number skips the line end and the padding
    // before it.
    EXPECT_EQ(call_real(F_file_read_real, {}), 0.5);
    call_builtin(F_file_close, {});
    // With the current file closed, reading reports an error.
    call_builtin(F_file_read_string, {});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "File not opened for reading.");
}

TEST_F(FileBuiltinsTest, AppendCopiesTheBundleFileFirst) {
    WriteFile(bin_ + "/log.txt", "one\r\n");
    // The save folder has no log.txt yet, so the bundle's text is carried over and the new text
    // goes after it. The bundle's own file stays unchanged.
    const double a = call_real(F_file_text_open_append, {"log.txt"});
    call_builtin(F_file_text_write_string, {a, "two"});
    call_builtin(F_file_text_close, {a});
    EXPECT_EQ(ReadFile(save_ + "/log.txt"), "one\r\ntwo");
    EXPECT_EQ(ReadFile(bin_ + "/log.txt"), "one\r\n");
}

}  // namespace
