/*
 * Checks how IniFile parses, looks up, edits and serialises INI text, first in memory and then
 * through files on disk. Layout turns the section and key lists into one string to compare, and
 * Serialise does the same with the text written back. The disk tests share a fixture that points
 * the save area and the current folder at a temporary tree, loads through IniFile_Load and reads
 * the written files back. ToText also writes a changed file that was loaded by name, so some tests
 * call it for that effect alone.
 */
#include "engine/base/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/io/ini_load.h"
#include "engine/io/load_save.h"
#include "engine/support/runner_paths.h"

namespace fs = std::filesystem;

namespace {

// ToText hands over a block of the memory manager, so the text is copied before MemFree gives the
// block back.
std::string Serialise(IniFile& ini) {
    char* text = ini.ToText();
    std::string result = text;
    MemFree(text);
    return result;
}

// Section names in list order, each with its keys in list order.
std::string Layout(const IniFile& ini) {
    std::string layout;
    for (const IniFile::Section* section = ini.Sections(); section != nullptr; section = section->next) {
        layout += "[" + std::string(section->name) + "]";
        // The angle brackets make an empty value or a stray trailing blank show up in the
        // comparison.
        for (const IniFile::Key* key = section->keys; key != nullptr; key = key->next)
            layout += std::string(key->name) + "=<" + key->value + ">";
    }
    return layout;
}

TEST(IniFile, ParsesSectionsKeysCommentsAndQuotes) {
    IniFile ini;
    // The quoted value stops at its closing quote, which drops "tail"; y ends before the comment,
    // with the blanks around it trimmed.
    ini.OpenFromText("[a]\r\nx=1\r\ny = two ; note\r\n[b]\r\nz='q r' tail\r\n");
    // Sections and keys are added at the front of their lists, so [b], parsed last, comes first
    // and y precedes x.
    EXPECT_EQ(Layout(ini), "[b]z=<q r>[a]y=<two>x=<1>");
    EXPECT_EQ(Serialise(ini), "[b]\r\nz=\"q r\"\r\n[a]\r\ny=\"two\"\r\nx=\"1\"\r\n");
    EXPECT_EQ(ini.FileName(), nullptr);
    EXPECT_FALSE(ini.Changed());
}

TEST(IniFile, ParsingTable) {
    const struct {
        const char* text;
        const char* layout;
    } cases[] = {
        {"[s]\nempty=\nnext=5\n", "[s]next=<5>"},          // nothing after "="
        {"[s]\nk = \t; only a comment\nm=1", "[s]m=<1>"},  // only a comment after "="
        {"[s]\nk=1\nk=2\n", "[s]k=<2>k=<1>"},              // later key first
        {"\xEF\xBB\xBF[s]\nk=v\n", "[s]k=<v>"},            // byte-order mark
        {"lost=1\n[s]\nk=v", "[s]k=<v>"},                  // keys before a section
        {"[s]\nk=\"open value\n", "[s]k=<open value>"},    // unclosed quote
        {"[s]\nk=\"a;b\"#c\n", "[s]k=<a;b>"},              // quoted comment marks
        {"[s]\n# c1\n; c2\nk = v w \t\n", "[s]k=<v w>"},   // comments, trailing blanks
        {"[s]\nnoequals\nk=v\n", "[s]noequals\nk=<v>"},    // name runs across lines
        {"[s]\nk\t =v", "[s]k=<v>"},                       // name trimmed, end of text
        {"[]\n=x\n", "[]=<x>"},                            // empty names
        {"[s]\nk=v\n[t\nk=w\n", "[s]k=<v>"},               // unterminated header
        {"[s]\nk=v\nnothing", "[s]k=<v>"},                 // trailing text without "="
        {"", ""},
        {"no sections at all", ""},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.OpenFromText(c.text);
        EXPECT_EQ(Layout(ini), c.layout) << c.text;
        // The same bytes without a terminator: a read past them is caught by the address sanitizer.
        const std::vector<char> bytes(c.text, c.text + std::strlen(c.text));
        // Opening again on the same object must replace the sections parsed above, or the layout
        // would hold them twice.
        ini.OpenFromBytes(bytes.data(), bytes.size());
        EXPECT_EQ(Layout(ini), c.layout) << c.text;
    }
}

TEST(IniFile, BytesEndAtTheirLengthAndKeepTheirName) {
    const std::string text = "[s]\nk=v\n[t]\nx=1\n";
    IniFile ini;
    // Eight bytes cover "[s]\n" and "k=v\n", four each, so [t] lies past the end and must not
    // appear.
    ini.OpenFromBytes(text.data(), 8, "named.ini");
    EXPECT_EQ(Layout(ini), "[s]k=<v>");
    EXPECT_STREQ(ini.FileName(), "named.ini");
    // With no writer the flush writes nothing and the change stays pending.
    EXPECT_TRUE(ini.Write("s", "k", "w"));
    EXPECT_TRUE(ini.Write("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"));
    EXPECT_TRUE(ini.Changed());
}

TEST(IniFile, ReadsTextsAndNumbers) {
    IniFile ini;
    ini.OpenFromText("[s]\nk=1\nk=2\nn=  -42abc\nw=word\n");
    // Of two equal keys the later one stands first in the list, and the lookup stops there.
    EXPECT_STREQ(ini.ReadString("s", "k", "d"), "2");
    EXPECT_STREQ(ini.ReadString("s", "missing", "d"), "d");
    EXPECT_STREQ(ini.ReadString("S", "k", "d"), "d");  // case-sensitive
    // Leading blanks are skipped and the number ends at the first other character. Text without a
    // number gives 0, not the default; the default 7 comes back when the lookup itself fails.
    EXPECT_EQ(ini.ReadInt("s", "n", 7), -42);
    EXPECT_EQ(ini.ReadInt("s", "w", 7), 0);
    EXPECT_EQ(ini.ReadInt("none", "n", 7), 7);
    EXPECT_EQ(ini.FindKey("s", nullptr), nullptr);
    EXPECT_EQ(ini.FindSection(nullptr), nullptr);
}

TEST(IniFile, WritesAndDeletes) {
    IniFile ini;
    ini.OpenFromText("[s]\nk=old\n");
    EXPECT_TRUE(ini.Write("s", "k", "new"));
    EXPECT_TRUE(ini.Changed());
    // A null value still makes a key, with empty text, unlike the null section and key names
    // refused below.
    EXPECT_TRUE(ini.Write("s", "n", nullptr));
    EXPECT_TRUE(ini.Write("t", "a", "1"));
    EXPECT_FALSE(ini.Write(nullptr, "a", "1"));
    EXPECT_FALSE(ini.Write("t", nullptr, "1"));
    // SYSTEM_COMMAND is taken as a command even when its key is unknown: Write returns true, but
    // no such section is added.
    EXPECT_TRUE(ini.Write("SYSTEM_COMMAND", "OTHER", "x"));
    EXPECT_EQ(ini.FindSection("SYSTEM_COMMAND"), nullptr);
    // Replacing a value keeps the key's place, while new entries go to the front: n before k, and
    // t before s.
    EXPECT_EQ(Layout(ini), "[t]a=<1>[s]n=<>k=<new>");

    EXPECT_TRUE(ini.DeleteKey("s", "k"));
    EXPECT_FALSE(ini.DeleteKey("s", "k"));
    EXPECT_FALSE(ini.DeleteKey("missing", "k"));
    EXPECT_TRUE(ini.DeleteSection("t"));
    EXPECT_FALSE(ini.DeleteSection("t"));
    EXPECT_EQ(Layout(ini), "[s]n=<>");
    // Serialising a text without a file name keeps it marked as changed.
    EXPECT_EQ(Serialise(ini), "[s]\r\nn=\"\"\r\n");
    EXPECT_TRUE(ini.Changed());
}

// Files go through the save area: data/Game/ here, with bin/ as the current folder and the bundle.
class IniFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps programs running at the same time out of each other's folder, and
        // remove_all clears what an earlier run may have left.
        root_ = fs::temp_directory_path() / ("ini_file_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        previousDirectory_ = fs::current_path();
        fs::current_path(root_ / "bin");
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        if (dataHome != nullptr) previousDataHome_ = dataHome;
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        // Comes after the change of environment, here and in TearDown, so that paths held from
        // before it are not carried over.
        RunnerPaths_Free();
        GameName_Set("Game");
        GameFilePath_Set((root_ / "bin" / "skyward").c_str());
        std::string log;
        // Keeps what SavePrefix_Get prints out of the test output. The capture ends before log
        // goes out of scope, as the console was given a pointer to it.
        DebugConsole.CaptureInto(&log);
        SavePrefix_Get();
        DebugConsole.CaptureInto(nullptr);
    }
    void TearDown() override {
        // The current folder lies inside root_, so it is left before root_ is removed.
        fs::current_path(previousDirectory_);
        // An empty string here means the variable was unset or empty before the test; both are
        // restored as unset.
        if (previousDataHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", previousDataHome_.c_str(), 1);
        RunnerPaths_Free();
        GameName_Set("");
        fs::remove_all(root_);
    }
    // A file that cannot be opened reads as an empty string, so a missing file fails a comparison
    // with real text.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path root_, previousDirectory_;
    std::string previousDataHome_;
};

TEST_F(IniFileOnDisk, ReadsTheSaveAreaBeforeTheBundle) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the load.
    std::ofstream(root_ / "bin" / "options.ini") << "[s]\nfrom=bundle\n";
    IniFile ini;
    IniFile_Load(ini, "options.ini");
    EXPECT_STREQ(ini.ReadString("s", "from", ""), "bundle");
    fs::create_directories(root_ / "data" / "Game");
    std::ofstream(root_ / "data" / "Game" / "options.ini") << "[s]\nfrom=save\n";
    IniFile_Load(ini, "options.ini");
    EXPECT_STREQ(ini.ReadString("s", "from", ""), "save");
    EXPECT_STREQ(ini.FileName(), "options.ini");

    // A name found in neither place leaves the object empty instead of keeping the sections loaded
    // before.
    IniFile_Load(ini, "missing.ini");
    EXPECT_EQ(ini.Sections(), nullptr);
}

TEST_F(IniFileOnDisk, FlushCommandWritesTheSaveArea) {
    std::ofstream(root_ / "bin" / "settings.ini") << "[v]\na=1\nb=2\n";
    IniFile ini;
    IniFile_Load(ini, "sub\\settings.ini");
    // The second load replaces the contents and the name of the first, so the flush writes
    // settings.ini at the top of the save area.
    IniFile_Load(ini, "settings.ini");
    EXPECT_TRUE(ini.Write("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"));
    EXPECT_FALSE(ini.Changed());
    EXPECT_EQ(Read(root_ / "data" / "Game" / "settings.ini"), "[v]\r\nb=\"2\"\r\na=\"1\"\r\n");
    // The bundle's copy is never written.
    EXPECT_EQ(Read(root_ / "bin" / "settings.ini"), "[v]\na=1\nb=2\n");

    ini.Write("w", "k", "v");
    // Destroy drops the pending section w: the file written below from the reused object holds [n]
    // alone.
    ini.Destroy();
    IniFile_Load(ini, "deep/folder/new.ini");
    ini.Write("n", "k", "v");
    // Called for its write to disk, which also makes the missing folders deep/folder; the returned
    // text is just released.
    MemFree(ini.ToText());
    EXPECT_EQ(Read(root_ / "data" / "Game" / "deep" / "folder" / "new.ini"), "[n]\r\nk=\"v\"\r\n");
}

TEST_F(IniFileOnDisk, NamesOutsideTheSaveAreaAreNotWritten) {
    IniFile ini;
    IniFile_Load(ini, "../escape.ini");
    ini.Write("s", "k", "v");
    std::string log;
    DebugConsole.CaptureInto(&log);
    MemFree(ini.ToText());
    DebugConsole.CaptureInto(nullptr);
    // Seen from the current folder bin/, "../escape.ini" would land directly in root_.
    EXPECT_FALSE(fs::exists(root_ / "escape.ini"));
    // The refused write leaves the change pending.
    EXPECT_TRUE(ini.Changed());
}

}  // namespace
