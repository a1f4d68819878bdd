/*
 * Calls the buffer routines through one helper that packs the arguments into an array and hands
 * back the result slot, then checks that value, the global buffer table and the captured error
 * texts. One fixture works on the table alone, the other adds a save area on disk for saving and
 * loading. Both reset the table before and after a test, so handles start again from 0. Errors
 * pile up in one shared list, so a test reads the last entry or clears the list before it counts.
 */
#include "engine/buffer/buffer_manager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "tests/engine/code/error_capture.h"
#include "tests/engine/io/save_area_fixture.h"

namespace {

using BufferManagerRoutine = void (*)(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*);

// The elements of an initializer_list are const while a routine takes a mutable ScriptValue*, so
// the arguments are copied into a vector first. Both instance pointers are null.
ScriptValue buffer_manager_call(BufferManagerRoutine routine, std::initializer_list<ScriptValue> arguments) {
    std::vector<ScriptValue> args(arguments);
    ScriptValue result;
    routine(result, nullptr, nullptr, int(args.size()), args.data());
    return result;
}

class BufferManagerTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        buffer_table_reset();
    }
    void TearDown() override {
        buffer_table_reset();
        ErrorCaptureTest::TearDown();
    }
};

TEST_F(BufferManagerTest, HandlesAreReusedAndTheTableDoubles) {
    EXPECT_EQ(buffer_manager_call(buffer_create, {8.0, 1.0, 1.0}).real, 0);
    buffer_manager_call(buffer_delete, {0.0});
    EXPECT_EQ(buffer_manager_call(buffer_create, {8.0, 1.0, 1.0}).real, 0);
    // The loop adds 32 buffers to the one live at handle 0. That makes 33, one more than 32, and
    // the table length must then be 64.
    for (int i = 1; i < 33; ++i) buffer_manager_call(buffer_create, {8.0, 0.0, 1.0});
    EXPECT_EQ(buffer_table_length(), 64);
}

TEST_F(BufferManagerTest, CreateChecksSizeAndAlignment) {
    // An alignment that is no power of two goes up to the next one, so 3 becomes 4. 1024 is still
    // accepted, while 1025 and 0 give -1 and exactly one error each.
    const struct {
        double alignment, result, reported;
    } cases[] = {{1024, 1024, 0}, {3, 4, 0}, {1025, -1, 1}, {0, -1, 1}};
    for (const auto& c : cases) {
        captured_errors().clear();
        const double h = buffer_manager_call(buffer_create, {4.0, 0.0, c.alignment}).real;
        if (c.result < 0) {
            EXPECT_EQ(h, -1);
        } else {
            EXPECT_EQ(buffer_manager_call(buffer_get_alignment, {h}).real, c.result);
        }
        EXPECT_EQ(errors().size(), size_t(c.reported));
    }
    EXPECT_EQ(buffer_manager_call(buffer_create, {0.0, 0.0, 1.0}).real, -1);
    EXPECT_EQ(errors().back(), "buffer_create: Illegal size");
    buffer_manager_call(buffer_create, {4.0, 7.0, 1.0});
    EXPECT_EQ(errors().back(),
              "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
              "buffer_vbuffer");
}

TEST_F(BufferManagerTest, BadHandlesAndInUseBuffers) {
    // Asking whether handle -1 exists is silent, while asking for its size returns -1 and reports.
    EXPECT_EQ(buffer_manager_call(buffer_exists, {-1.0}).real, 0);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(buffer_manager_call(buffer_get_size, {-1.0}).real, -1);
    EXPECT_EQ(errors().back(), "Illegal Buffer Index");
    const double h = buffer_manager_call(buffer_create, {4.0, 0.0, 1.0}).real;
    // Setting the flag by hand makes buffer_delete report and leave the buffer in the table, which
    // the lookup after it confirms.
    buffer_get(int32_t(h))->m_in_use = 1;
    buffer_manager_call(buffer_delete, {h});
    EXPECT_EQ(errors().back(), "Cannot delete buffer, it's in use");
    EXPECT_NE(buffer_get(int32_t(h)), nullptr);
    buffer_manager_call(buffer_copy, {h, 0.0, 4.0, h, 0.0});
    EXPECT_EQ(errors().back(), "Source and Destination buffers can't be the same");
    EXPECT_EQ(buffer_manager_call(buffer_sizeof, {double(BUFFER_STRING)}).real, 0);
    buffer_manager_call(buffer_read, {h, double(BUFFER_U64)});
    buffer_manager_call(buffer_read, {h, double(BUFFER_U8)});
    EXPECT_EQ(errors().back(), "Attempting to read from outside the buffer, returning 0");
}

TEST_F(BufferManagerTest, Base64DecodeMakesABufferOfExactlyTheDecodedBytes) {
    // Padding may be left out: the six characters of "YWJjZA" still give 4 bytes. The expected
    // bytes carry their own length because "AAA=" decodes to two NULs, which a C string could not
    // show.
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {{"YWJj", "abc"},    {"YWI=", "ab"}, {"YQ==", "a"},
                 {"YWJjZA", "abcd"}, {"", ""},       {"AAA=", std::string(2, '\0')}};
    for (const auto& c : cases) {
        const double h = buffer_manager_call(buffer_base64_decode, {c.text}).real;
        ASSERT_GE(h, 0) << c.text;
        const IBuffer* buffer = buffer_get(int32_t(h));
        ASSERT_EQ(buffer->m_size, int32_t(c.bytes.size())) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->m_data), c.bytes.size()), c.bytes)
            << c.text;
    }
}

TEST_F(BufferManagerTest, Md5OfAnEmptyBufferIsTheDigestOfNoBytes) {
    const double empty = buffer_manager_call(buffer_base64_decode, {""}).real;
    ASSERT_EQ(buffer_manager_call(buffer_get_size, {empty}).real, 0);
    // A length of -1 means up to the end of the buffer. Below, a 4-byte buffer with length 0 must
    // give the same digest, so 0 is not taken to mean everything.
    ScriptValue digest = buffer_manager_call(buffer_md5, {empty, 0.0, -1.0});
    ASSERT_EQ(digest.kind_of(), VALUE_STRING);
    EXPECT_STREQ(value_get_text(&digest), "d41d8cd98f00b204e9800998ecf8427e");
    const double some = buffer_manager_call(buffer_create, {4.0, 0.0, 1.0}).real;
    digest = buffer_manager_call(buffer_md5, {some, 0.0, 0.0});
    EXPECT_STREQ(value_get_text(&digest), "d41d8cd98f00b204e9800998ecf8427e");
}

// The base here is SaveAreaTest, so error capture is set up by hand: SetUp keeps the handler that
// was installed before, and TearDown puts it back before the base fixture is torn down.
class BufferFilesTest : public SaveAreaTest {
protected:
    void SetUp() override {
        SaveAreaTest::SetUp();
        buffer_table_reset();
        previous_ =
            error_set_report_handler([](const char* text, bool) { captured_errors().push_back(text); });
        captured_errors().clear();
    }
    void TearDown() override {
        error_set_report_handler(previous_);
        buffer_table_reset();
        SaveAreaTest::TearDown();
    }
    ErrorReportHandler previous_ = nullptr;
};

TEST_F(BufferFilesTest, SaveAndLoadRoundTripInTheSaveArea) {
    // "hello" and its NUL take 6 bytes, so this 2-byte grow buffer doubles to 4 and then to 8.
    const double h = buffer_manager_call(buffer_create, {2.0, 1.0, 1.0}).real;
    buffer_manager_call(buffer_write, {h, double(BUFFER_STRING), "hello"});
    EXPECT_EQ(buffer_manager_call(buffer_get_size, {h}).real, 8);
    EXPECT_EQ(buffer_manager_call(buffer_save, {h, "sub\\data.bin"}).real, 0);
    EXPECT_EQ(read_file(save_ + "/sub/data.bin").size(), 8u);  // the whole size, not the used size
    const double back = buffer_manager_call(buffer_load, {"sub/data.bin"}).real;
    ASSERT_GE(back, 0);
    EXPECT_EQ(std::string(value_get_text(&static_cast<const ScriptValue&>(
                  buffer_manager_call(buffer_read, {back, double(BUFFER_STRING)})))),
              "hello");
    write_file(save_ + "/empty.bin", "");
    EXPECT_EQ(buffer_manager_call(buffer_get_size, {buffer_manager_call(buffer_load, {"empty.bin"})}).real,
              0);
    EXPECT_EQ(buffer_manager_call(buffer_load, {"missing.bin"}).real, -1);
    EXPECT_EQ(captured_errors().back(), "Cannot load buffer file");
    write_file(bin_ + "/bundled.bin", "abcdef");
    const double fixed = buffer_manager_call(buffer_create, {4.0, 0.0, 1.0}).real;
    // Reading starts at file offset 2 and lands at buffer offset 1. Ten bytes are asked for, four
    // ("cdef") remain in the file and three fit, so the buffer ends up as NUL, c, d, e.
    buffer_manager_call(buffer_load_partial, {fixed, "bundled.bin", 2.0, 10.0, 1.0});
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer_get(int32_t(fixed))->m_data), 4),
              std::string("\0cde", 4));
}

TEST_F(BufferFilesTest, AFailedSaveIsReportedAsAFailure) {
    const double h = buffer_manager_call(buffer_create, {4.0, 0.0, 1.0}).real;
    // A folder of that name stands where the file should go; a path outside the save area is refused.
    std::filesystem::create_directories(save_ + "/taken.bin");
    EXPECT_EQ(buffer_manager_call(buffer_save, {h, "taken.bin"}).real, -1);
    EXPECT_EQ(buffer_manager_call(buffer_save, {h, "/proc/refused.bin"}).real, -1);
    EXPECT_EQ(buffer_manager_call(buffer_save_ext, {h, "taken.bin", 0.0, 2.0}).real, -1);
    EXPECT_EQ(buffer_manager_call(buffer_save_ext, {h, "fine.bin", 0.0, 2.0}).real, 0);
    EXPECT_EQ(read_file(save_ + "/fine.bin").size(), 2u);
    EXPECT_EQ(buffer_manager_call(buffer_save, {99.0, "fine.bin"}).real, -1);
}

TEST_F(BufferFilesTest, AnAllowedFolderCoversWholePathComponentsOnly) {
    const double h = buffer_manager_call(buffer_create, {2.0, 0.0, 1.0}).real;
    const std::string allowed = (root_ / "picked").string();
    LoadSave_AllowWrite(allowed.c_str(), true);
    EXPECT_EQ(buffer_manager_call(buffer_save, {h, (allowed + "/in.bin").c_str()}).real, 0);
    // "picked2" begins with the allowed text without lying inside that folder, and the next path
    // starts in "picked" but climbs out through "..". A plain prefix comparison would accept both.
    EXPECT_EQ(buffer_manager_call(buffer_save, {h, (allowed + "2/out.bin").c_str()}).real, -1);
    EXPECT_EQ(buffer_manager_call(buffer_save, {h, (allowed + "/../picked2/out.bin").c_str()}).real, -1);
    LoadSave_ClearAllowLists();
    EXPECT_TRUE(std::filesystem::exists(allowed + "/in.bin"));
    // A refused save must not even create the folder it was aimed at.
    EXPECT_FALSE(std::filesystem::exists(allowed + "2"));
}

}  // namespace
