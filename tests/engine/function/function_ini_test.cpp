/*
 * Drives the INI built-ins through script-style calls and their direct forms, then compares
 * returned text, files on disk and the error list. One INI file is open at a time as shared state,
 * so a test opens, reads or changes, then closes. Changes reach the save folder on close, flush or
 * shut-down, while text opened from a string stays in memory.
 */
#include "engine/io/file_builtins.h"
#include "engine/io/ini_builtins.h"

#include <filesystem>

#include "tests/engine/function/builtin_call.h"
#include "tests/engine/function/save_area_fixture.h"

namespace {

class IniBuiltinsTest : public BuiltinSaveAreaTest {
protected:
    // The open INI outlives a test body, as in the bundle test, which ends with config.ini open.
    // Closing it here keeps NothingOpen true to its name whatever ran before.
    void TearDown() override {
        ini_close_direct();
        BuiltinSaveAreaTest::TearDown();
    }
};

TEST_F(IniBuiltinsTest, WriteRealAndCloseStoresTheText) {
    call_builtin(F_ini_open, {"settings.ini"});
    call_builtin(F_ini_write_real, {"a", "b", 2.0});
    const std::string text = call_text(F_ini_close, {});
    // Reals are stored with six decimals and in quotes, and closing returns the very text that
    // went to disk.
    EXPECT_EQ(text, "[a]\r\nb=\"2.000000\"\r\n");
    EXPECT_EQ(ReadFile(save_ + "/settings.ini"), text);
    EXPECT_FALSE(std::filesystem::exists(bin_ + "/settings.ini"));
    EXPECT_TRUE(errors().empty());
}

// The shut-down closes every file the game left open, the INI file with them.
TEST_F(IniBuiltinsTest, AnIniLeftOpenIsWrittenAtShutDown) {
    call_builtin(F_ini_open, {"left_open.ini"});
    call_builtin(F_ini_write_real, {"a", "b", 3.0});
    file_io_shutdown();
    EXPECT_EQ(ReadFile(save_ + "/left_open.ini"), "[a]\r\nb=\"3.000000\"\r\n");
    EXPECT_EQ(call_text(F_ini_close, {}), "");  // nothing is open any more
}

TEST_F(IniBuiltinsTest, ReadsWithDefaults) {
    call_builtin(F_ini_open_from_string, {"[s]\r\nword=abc\r\nnum=2.5\r\n"});
    // The default stands in for a missing key only. The key word exists but holds no number, so it
    // reads as 0 and not as 7.
    EXPECT_EQ(call_real(F_ini_read_real, {"s", "word", 7.0}), 0.0);
    EXPECT_EQ(call_real(F_ini_read_real, {"s", "num", 7.0}), 2.5);
    EXPECT_EQ(call_real(F_ini_read_real, {"s", "missing", 7.0}), 7.0);
    EXPECT_EQ(call_text(F_ini_read_string, {"s", "word", "x"}), "abc");
    // A numeric default comes back as text: a fraction with two decimals, 0.5 as 0.50, and a whole
    // number with none, 3.0 as 3.
    EXPECT_EQ(call_text(F_ini_read_string, {"s", "missing", 0.5}), "0.50");
    EXPECT_EQ(call_text(F_ini_read_string, {"none", "missing", 3.0}), "3");
    EXPECT_EQ(call_real(F_ini_key_exists, {"s", "num"}), 1.0);
    EXPECT_EQ(call_real(F_ini_key_exists, {"s", "nope"}), 0.0);
    EXPECT_EQ(call_real(F_ini_section_exists, {"s"}), 1.0);
    call_builtin(F_ini_key_delete, {"s", "num"});
    EXPECT_EQ(call_real(F_ini_key_exists, {"s", "num"}), 0.0);
    call_builtin(F_ini_section_delete, {"s"});
    EXPECT_EQ(call_real(F_ini_section_exists, {"s"}), 0.0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(IniBuiltinsTest, FromStringIsNeverWritten) {
    call_builtin(F_ini_open_from_string, {"[k]\r\nv=1\r\n"});
    call_builtin(F_ini_write_string, {"k", "w", "new"});
    const std::string text = call_text(F_ini_close, {});
    // The added key w is listed ahead of the older v, and v gains quotes it did not have in the
    // source text.
    EXPECT_EQ(text, "[k]\r\nw=\"new\"\r\nv=\"1\"\r\n");
    EXPECT_TRUE(!std::filesystem::exists(save_) || std::filesystem::is_empty(save_));
}

TEST_F(IniBuiltinsTest, NothingOpen) {
    EXPECT_EQ(call_text(F_ini_close, {}), "");
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(call_builtin(F_ini_read_string, {"a", "b", "c"}).kind_of(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(call_real(F_ini_read_real, {"a", "b", 4.0}), 4.0);
    call_builtin(F_ini_write_real, {"a", "b", 1.0});
    call_builtin(F_ini_key_delete, {"a", "b"});
    call_builtin(F_ini_section_delete, {"a"});
    // Five calls leave five messages in call order; closing adds none. Three carry the reading
    // text though only two calls read, so don't pair wording with the kind of call.
    const std::vector<std::string> expected = {
        "Trying to read from undefined INI file", "Trying to read from undefined INI file",
        "Trying to read from undefined INI file", "Trying to change undefined INI file",
        "Trying to change undefined INI file"};
    EXPECT_EQ(errors(), expected);
}

TEST_F(IniBuiltinsTest, BundleCopyIsShadowedAfterAChange) {
    WriteFile(bin_ + "/config.ini", "[v]\r\nx=1\r\n");
    ini_open_direct("config.ini");
    EXPECT_EQ(ini_read_real_direct("v", "x", 0), 1.0);
    ini_write_real_direct("v", "x", 5);
    ini_close_direct();
    EXPECT_EQ(ReadFile(bin_ + "/config.ini"), "[v]\r\nx=1\r\n");
    // The second open finds the copy in the save folder first, so x reads 5 while the bundled file
    // still says 1.
    ini_open_direct("config.ini");
    EXPECT_EQ(ini_read_real_direct("v", "x", 0), 5.0);
}

TEST_F(IniBuiltinsTest, FlushCommandStoresWithoutClosing) {
    call_builtin(F_ini_open, {"f.ini"});
    call_builtin(F_ini_write_string, {"a", "k", "v"});
    // This section, key and value together act as a command. The exact file comparison below shows
    // that they are not stored as an entry.
    call_builtin(F_ini_write_string, {"SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"});
    EXPECT_EQ(ReadFile(save_ + "/f.ini"), "[a]\r\nk=\"v\"\r\n");
    EXPECT_EQ(call_text(F_ini_read_string, {"a", "k", ""}), "v");
}

TEST_F(IniBuiltinsTest, HostileTextsReadAsFarAsTheyMakeSense) {
    const struct {
        const char* text;
        const char* value;  // of key k in section a
    } cases[] = {
        {"[", "-"},
        {"[[[]]]=", "-"},
        {"=\"", "-"},
        {"[a]\r\n=\r\n=x\r\nk=\"unterminated", "unterminated"},
        {"\xEF\xBB\xBF[a]\nk=v\n", "v"},
        {"k=v\n[a", "-"},
        {";;;\n#\n[\n]\n", "-"},
    };
    for (const auto& c : cases) {
        call_builtin(F_ini_open_from_string, {c.text});
        EXPECT_EQ(call_text(F_ini_read_string, {"a", "k", "-"}), c.value) << c.text;
        call_text(F_ini_close, {});
    }
    EXPECT_TRUE(errors().empty());
}

}  // namespace
