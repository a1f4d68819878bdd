// The background built-ins: creation from colours, files and web addresses, deletion, and the
// reports and neutral values of the family.
#include "engine/background/background_builtins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/background/background_table.h"
#include "engine/base/memory_manager.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/png_file.h"
#include "engine/graphics/surface.h"
#include "engine/io/async_request.h"
#include "engine/io/load_save.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/function/save_area_fixture.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/networking/free_port.h"
#include "tests/engine/networking/image_event_recorder.h"
#include "tests/engine/networking/test_http_server.h"

namespace {

// Keeps just the number of the result; background_save, whose result is not compared, goes through
// call_builtin directly.
double CallReal(const char* name, std::vector<ScriptValue> args = {}) {
    return call_builtin(name, std::move(args)).real;
}

class BackgroundBuiltinsTest : public BuiltinSaveAreaTest {
protected:
    // The skip leaves this SetUp early and the test body does not run, but TearDown still does.
    // The table is emptied first because the tests compare new indices with literal values counted
    // from 0.
    void SetUp() override {
        BuiltinSaveAreaTest::SetUp();
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        Background_Reset();
        collect_builtins(register_background_functions);
    }
    // Backgrounds go before the base fixture is taken down, the reverse of the order in SetUp.
    void TearDown() override {
        Background_Reset();
        BuiltinSaveAreaTest::TearDown();
    }
};

// Both calls return the index of the new slot: the gradient gets 0 and the colour gets 1, and the
// second name is built from that index.
TEST_F(BackgroundBuiltinsTest, GradientAndColourAppendOneBackgroundOfTheRequestedSize) {
    EXPECT_EQ(CallReal("background_create_gradient", {ScriptValue(12), ScriptValue(5), ScriptValue(0xFF),
                                                      ScriptValue(0xFF00), ScriptValue(1)}),
              0);
    EXPECT_EQ(Background_Count(), 1);
    EXPECT_EQ(CallReal("background_get_width", {ScriptValue(0)}), 12);
    EXPECT_EQ(CallReal("background_get_height", {ScriptValue(0)}), 5);
    EXPECT_EQ(CallReal("background_create_colour", {ScriptValue(3), ScriptValue(4), ScriptValue(0xFF)}), 1);
    EXPECT_EQ(Background_Count(), 2);
    EXPECT_STREQ(Background_GetName(1), "__newbackground1");
    EXPECT_EQ(CallReal("background_get_preload", {ScriptValue(1)}), 1);
}

TEST_F(BackgroundBuiltinsTest, AddFromTheSaveAreaAndDelete) {
    // Six by two pixels of four bytes, all opaque white. The unequal sides let the width and
    // height checks tell a swap.
    std::vector<uint8_t> rgba(6 * 2 * 4, 255);
    ASSERT_TRUE(write_png_file("back.png", rgba.data(), 6, 2));
    // A failed add must not use up a slot, otherwise the next add would return 1 instead of 0.
    EXPECT_EQ(CallReal("background_add", {ScriptValue("missing.png"), ScriptValue(0), ScriptValue(0)}), -1);
    EXPECT_EQ(Background_Count(), 0);
    ASSERT_EQ(CallReal("background_add", {ScriptValue("back.png"), ScriptValue(0), ScriptValue(0)}), 0);
    EXPECT_EQ(CallReal("background_get_width", {ScriptValue(0)}), 6);
    EXPECT_EQ(CallReal("background_duplicate", {ScriptValue(0)}), 1);
    EXPECT_EQ(CallReal("background_get_height", {ScriptValue(1)}), 2);
    // Deleting leaves a gap: slot 0 stays empty and the copy in slot 1 does not move down, so
    // indices held elsewhere keep their meaning.
    EXPECT_EQ(CallReal("background_delete", {ScriptValue(0)}), 1);
    EXPECT_EQ(CallReal("background_exists", {ScriptValue(0)}), 0);
    // Reading a property of a missing background gives -1 and, as the error count below shows,
    // reports nothing.
    EXPECT_EQ(CallReal("background_get_transparent", {ScriptValue(0)}), -1);
    EXPECT_EQ(CallReal("background_delete", {ScriptValue(0)}), 0);
    EXPECT_EQ(CallReal("background_replace",
                       {ScriptValue(0), ScriptValue("back.png"), ScriptValue(0), ScriptValue(0)}),
              0);
    // Just the second delete and the replace report, in that order. The missing file, the exists
    // query and the property read add no error.
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("Trying to delete non-existing background."), std::string::npos);
    EXPECT_NE(errors()[1].find("Trying to replace non-existing background."), std::string::npos);
}

TEST_F(BackgroundBuiltinsTest, SaveWritesTheOwnBitmapAsPng) {
    // This is the other spelling of the built-in used as background_create_colour above.
    ASSERT_EQ(CallReal("background_create_color", {ScriptValue(4), ScriptValue(3), ScriptValue(0xFF)}), 0);
    call_builtin("background_save", {ScriptValue(0), ScriptValue("out.png")});
    EXPECT_TRUE(SaveFile_Exists("out.png"));
    // Index 5 was never created, so the call must report an error and leave no file behind.
    call_builtin("background_save", {ScriptValue(5), ScriptValue("none.png")});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Trying to save non-existing background bitmap."), std::string::npos);
    EXPECT_FALSE(SaveFile_Exists("none.png"));
}

TEST_F(BackgroundBuiltinsTest, CopiesFromASurfaceOrTheScreenKeepTheirColours) {
    ASSERT_TRUE(Start_Frame());
    const int surface = surface_create_direct(16, 8, -1);
    ASSERT_GE(surface, 0);
    // The clear between push and pop lands on the surface; after the pop, drawing goes to the
    // screen again, which the last part of the test relies on.
    ASSERT_TRUE(surface_target_push(0, surface));
    device_clear(0xFF0000FF, 1.0f, 0, 7);  // red (script colour)
    surface_target_pop();
    // After the surface come x, y, width and height, then the remove-background and smooth flags.
    // The region spans columns 2 to 9 and rows 1 to 6, inside the 16 x 8 surface.
    ASSERT_EQ(CallReal("background_create_from_surface",
                       {ScriptValue(surface), ScriptValue(2), ScriptValue(1), ScriptValue(8), ScriptValue(6),
                        ScriptValue(0), ScriptValue(0)}),
              0);
    const CBitmap32* bitmap = Background_Get(0)->get_bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->get_width(), 8);
    // Script colours hold red in the low byte and bitmap pixels hold it in bits 16 to 23, so
    // 0xFF0000FF must come back as 0xFFFF0000. A missed channel swap would show blue.
    EXPECT_EQ(bitmap->get_pixels().second[0], 0xFFFF0000u);
    // Keyed out: every pixel has the bottom-left colour.
    ASSERT_EQ(CallReal("background_create_from_surface",
                       {ScriptValue(surface), ScriptValue(0), ScriptValue(0), ScriptValue(4), ScriptValue(4),
                        ScriptValue(1), ScriptValue(0)}),
              1);
    // Pixel 5 of a bitmap 4 wide is x 1, y 1. It is away from the bottom-left corner, so a zero
    // alpha here shows that the key is applied by colour and not just to the corner pixel.
    EXPECT_EQ(Background_Get(1)->get_bitmap()->get_pixels().second[5] & 0xFF000000u, 0u);
    surface_free_direct(surface, false);

    // No surface is pushed now, so this clears the screen. Blue differs from the earlier red, so a
    // copy taken from the surface by mistake would be noticed.
    device_clear(0xFFFF0000, 1.0f, 0, 7);  // blue (script colour)
    ASSERT_EQ(CallReal("background_create_from_screen", {ScriptValue(0), ScriptValue(0), ScriptValue(4),
                                                         ScriptValue(4), ScriptValue(0), ScriptValue(0)}),
              2);
    ASSERT_NE(Background_Get(2)->get_bitmap(), nullptr);
    EXPECT_EQ(Background_Get(2)->get_bitmap()->get_pixels().second[0], 0xFF0000FFu);
    End_Frame(false);
}

// The recorder is optional so that it starts after the base SetUp and is gone before the base
// TearDown resets the backgrounds. The server is a plain member and lives as long as the fixture
// object.
class BackgroundFromTheWebTest : public BackgroundBuiltinsTest {
protected:
    void SetUp() override {
        BackgroundBuiltinsTest::SetUp();
        recorder_.emplace();
    }
    void TearDown() override {
        recorder_.reset();
        BackgroundBuiltinsTest::TearDown();
    }
    static double Add(const std::string& file, int remove_background = 0, int smooth = 0) {
        return CallReal("background_add",
                        {ScriptValue(file.c_str()), ScriptValue(remove_background), ScriptValue(smooth)});
    }
    // Pixels are stored row by row, so (x, y) is at y * width + x. The fallback 0xDEAD equals none
    // of the full colours compared below, but its top byte is 0, so an alpha check by itself does
    // not prove that a bitmap exists.
    static uint32_t Pixel(int index, int x, int y) {
        const CBitmap32* bitmap = Background_Get(index)->get_bitmap();
        return bitmap != nullptr ? bitmap->get_pixels().second[y * bitmap->get_width() + x] : 0xDEADu;
    }
    std::optional<ImageEventRecorder> recorder_;
    HttpTestServer server_;
};

TEST_F(BackgroundFromTheWebTest, TheBackgroundIsThereAtOnceAndFilledWhenTheDataArrives) {
    // 6 x 2: red in columns 0-2, blue in 3-5.
    std::vector<uint8_t> rgba;
    // The remainder i % 6 is the column: i = 7 is column 1 of the second row, so it is red. Both
    // rows come out the same.
    for (int i = 0; i < 12; ++i)
        rgba.insert(rgba.end(), {uint8_t(i % 6 < 3 ? 255 : 0), 0, uint8_t(i % 6 < 3 ? 0 : 255), 255});
    ASSERT_TRUE(write_png_file("back.png", rgba.data(), 6, 2));
    size_t size = 0;
    void* png = SaveFile_Load("back.png", &size);
    ASSERT_NE(png, nullptr);
    // Copied with its explicit size, since PNG data contains zero bytes that would cut a C string
    // short. The copy must be made before the loaded buffer is freed.
    const std::string bytes(static_cast<const char*>(png), size);
    MemFree(png);
    server_.pages["/back.png"] = {"200 OK", bytes};
    server_.pages["/junk.png"] = {"200 OK", "not an image"};
    server_.pages["/gone.png"] = {"200 OK", bytes};

    enum Report { kNone, kDecodeFailure, kHttpError };
    // The order matters: the cases fill slots 0 to 3, and the checks after the loop read slot 0 as
    // the good image and refill slot 1, which the 404 left empty.
    const struct {
        std::string url;
        const char* http_status;
        const char* status;
        int width;  // after the event
        Report report;
    } cases[] = {
        {server_.Url("/back.png"), "200", "0", 6, kNone},
        {server_.Url("/missing.png"), "404", "0", 0, kNone},  // data came, but no image
        {server_.Url("/junk.png"), "200", "0", 0, kDecodeFailure},
        {"http://127.0.0.1:" + std::to_string(FreePort()) + "/back.png", "0", "-1", 0, kHttpError},
    };
    for (const auto& c : cases) {
        // Without this, events[0] and the console text could still belong to the previous case.
        recorder_->Clear();
        const double index = Add(c.url);
        ASSERT_GE(index, 0) << c.url;
        EXPECT_EQ(CallReal("background_exists", {ScriptValue(index)}), 1) << c.url;
        // Must be read before the wait: the slot already exists but has no size until its data is
        // handled. In the first case the width turns from 0 to 6.
        EXPECT_EQ(CallReal("background_get_width", {ScriptValue(index)}), 0) << c.url;
        ASSERT_TRUE(recorder_->Await(1)) << c.url;
        const auto& event = recorder_->events[0];
        EXPECT_EQ(event.at("filename"), c.url);
        EXPECT_EQ(event.at("id"), std::to_string(int(index))) << c.url;
        EXPECT_EQ(event.at("http_status"), c.http_status) << c.url;
        EXPECT_EQ(event.at("status"), c.status) << c.url;
        EXPECT_EQ(CallReal("background_get_width", {ScriptValue(index)}), c.width) << c.url;
        switch (c.report) {
            case kNone:
                EXPECT_EQ(recorder_->console, "") << c.url;
                break;
            case kDecodeFailure:
                // The text names Sprite_Add although a background was added, and the comparison is
                // exact, down to the newline.
                EXPECT_EQ(recorder_->console, "Failed to decode data in Sprite_Add " + c.url + "\n");
                break;
            case kHttpError:
                // Searching backwards from position 0 matches nothing but a prefix, so the rest of
                // the message, which is not compared, may vary.
                EXPECT_EQ(recorder_->console.rfind("HttpError:HttpSendRequest: ", 0), 0u)
                    << recorder_->console;
                break;
        }
        // Failed downloads keep their slot and its name too; they just stay at width 0.
        EXPECT_STREQ(Background_GetName(int32_t(index)),
                     ("__newbackground" + std::to_string(int(index))).c_str());
    }
    EXPECT_EQ(CallReal("background_get_height", {ScriptValue(0)}), 2);
    EXPECT_EQ(Pixel(0, 0, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(0, 5, 0), 0xFF0000FFu);
    EXPECT_EQ(CallReal("background_get_transparent", {ScriptValue(0)}), 0);
    EXPECT_EQ(CallReal("background_get_smooth", {ScriptValue(0)}), 0);
    EXPECT_EQ(CallReal("background_get_preload", {ScriptValue(0)}), 1);
    EXPECT_GE(Background_Get(0)->get_texture(), 0);

    // Replacing from the web answers false at once and fills the background later with its flags:
    // the bottom-left colour keyed out, the edge beside it softened. The slot keeps its name; a
    // scheme in capitals is a web address too.
    recorder_->Clear();
    // Dropping the first four characters removes the lower-case scheme, so "http:" becomes "HTTP:"
    // and the rest of the address is unchanged.
    const std::string upper = "HTTP" + server_.Url("/back.png").substr(4);
    EXPECT_EQ(CallReal("background_replace",
                       {ScriptValue(1), ScriptValue(upper.c_str()), ScriptValue(1), ScriptValue(1)}),
              0);
    ASSERT_TRUE(recorder_->Await(1));
    EXPECT_EQ(recorder_->events[0].at("id"), "1");
    EXPECT_EQ(CallReal("background_get_width", {ScriptValue(1)}), 6);
    EXPECT_EQ(CallReal("background_get_transparent", {ScriptValue(1)}), 1);
    EXPECT_EQ(CallReal("background_get_smooth", {ScriptValue(1)}), 1);
    // Row 1 is the bottom row, so this is the bottom-left pixel itself: red, the key colour, now
    // fully transparent.
    EXPECT_EQ(Pixel(1, 0, 1) >> 24, 0u);
    // Column 3 is the first blue one, right beside the keyed-out red of column 2, so smoothing
    // lowers its alpha. Column 5 has no transparent neighbour and stays opaque.
    EXPECT_LT(Pixel(1, 3, 0) >> 24, 0xFFu);
    EXPECT_EQ(Pixel(1, 5, 0), 0xFF0000FFu);
    EXPECT_EQ(Background_FindByName("__newbackground1"), 1);

    // A background deleted before its data came stays deleted; the event still comes.
    recorder_->Clear();
    // The delete follows at once, before any wait, so the data finds its slot gone and must not
    // bring it back.
    const double gone = Add(server_.Url("/gone.png"));
    ASSERT_EQ(CallReal("background_delete", {ScriptValue(gone)}), 1);
    ASSERT_TRUE(recorder_->Await(1));
    EXPECT_EQ(CallReal("background_exists", {ScriptValue(gone)}), 0);

    // Other schemes are file names, and no such file is found.
    const int count = Background_Count();
    EXPECT_EQ(Add("ftp://127.0.0.1/back.png"), -1);
    // Zero is also what a replace from the web returns, so the result alone proves little. The
    // unchanged width of slot 0 and the request count of 0 show that nothing was replaced or
    // started.
    EXPECT_EQ(CallReal("background_replace", {ScriptValue(0), ScriptValue("ftp://127.0.0.1/back.png"),
                                              ScriptValue(0), ScriptValue(0)}),
              0);
    EXPECT_EQ(Background_Count(), count);
    EXPECT_EQ(CallReal("background_get_width", {ScriptValue(0)}), 6);
    EXPECT_EQ(async_request_count(), 0);
    // Failed downloads and undecodable data show up in the event or on the console, not as script
    // errors.
    EXPECT_TRUE(errors().empty());
}

}  // namespace
