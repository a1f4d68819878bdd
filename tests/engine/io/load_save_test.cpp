#include "engine/io/load_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/ini_file.h"
#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/io/file_handle.h"
#include "engine/io/ini_load.h"
#include "engine/support/runner_paths.h"
#include "tests/engine/harness/bounded_wait.h"
#include "tests/engine/io/save_area_fixture.h"

namespace fs = std::filesystem;

namespace {

class LoadSave : public SaveAreaTest {
protected:
    static void WriteFile(const std::string& path, const std::string& bytes) { write_file(path, bytes); }
    static std::string ReadFile(const std::string& path) { return read_file(path); }

    // The mapping, with what it wrote on the diagnostic output.
    static std::string SaveMap(const char* name, std::string* diagnostics = nullptr) {
        std::string output;
        DebugConsole.CaptureInto(&output);
        std::string mapped = SavePath_Map(name);
        DebugConsole.CaptureInto(nullptr);
        if (diagnostics != nullptr) *diagnostics = output;
        return mapped;
    }
};

TEST_F(LoadSave, FullPathResolvesRelativeNamesDotsAndBackslashes) {
    EXPECT_EQ(LoadSave_FullPath("a\\b\\..\\c.txt"), bin_ + "/a/c.txt");
    EXPECT_EQ(LoadSave_FullPath("./x/./y/"), bin_ + "/x/y/");
    EXPECT_EQ(LoadSave_FullPath("/../../etc//passwd"), "/etc/passwd");
    EXPECT_EQ(LoadSave_FullPath("/"), "/");
}

TEST_F(LoadSave, NamesInTheCurrentFolderMapIntoBothAreas) {
    EXPECT_EQ(SaveMap("config.ini"), save_ + "/config.ini");
    EXPECT_EQ(SaveMap("sub\\deep\\file.dat"), save_ + "/sub/deep/file.dat");
    EXPECT_EQ(BundlePath_Map("config.ini"), bin_ + "/config.ini");
    EXPECT_EQ(BundlePath_Map(nullptr), "");
    EXPECT_EQ(SaveMap(nullptr), "");
}

TEST_F(LoadSave, NamesThatLeaveTheAreasAreRefused) {
    const std::string outside[] = {
        "../outside.txt",
        "..\\..\\outside.txt",
        "/etc/passwd",
        "sub/../../outside.txt",
        root_.string() + "/data/GameX/file.txt",  // shares the save folder's name as a prefix
        root_.string() + "/binX/file.txt",        // shares the current folder's name as a prefix
    };
    for (const std::string& name : outside) {
        std::string diagnostics;
        EXPECT_EQ(SaveMap(name.c_str(), &diagnostics), "") << name;
        EXPECT_NE(diagnostics.find("Error! not allowing save with filename '"), std::string::npos) << name;
        EXPECT_EQ(BundlePath_Map(name.c_str()), "") << name;
    }
}

TEST_F(LoadSave, PathsInsideTheSaveAreaStayAndWarnOnlyWhenPicked) {
    const std::string inside = save_ + "/scores.dat";
    std::string diagnostics;
    EXPECT_EQ(SaveMap(inside.c_str(), &diagnostics), inside);
    EXPECT_EQ(diagnostics, "");

    LoadSave_AllowWrite(inside.c_str(), false);
    EXPECT_EQ(SaveMap(inside.c_str(), &diagnostics), inside);
    EXPECT_EQ(diagnostics, "Warning! Save location - redirected to: '" + inside + "'\n");
}

TEST_F(LoadSave, PickedFilesAreAllowedAsTheyAre) {
    const std::string picked = root_.string() + "/elsewhere/Chosen.TXT";
    std::string diagnostics;
    EXPECT_EQ(SaveMap(picked.c_str()), "");
    LoadSave_AllowWrite(picked.c_str(), false);
    // A whole name matches ignoring case; nothing else in its folder is allowed.
    const std::string sameName = root_.string() + "/elsewhere/chosen.txt";
    EXPECT_EQ(SaveMap(sameName.c_str(), &diagnostics), sameName);
    EXPECT_EQ(diagnostics, "");
    EXPECT_EQ(SaveMap((root_.string() + "/elsewhere/other.txt").c_str()), "");

    EXPECT_EQ(BundlePath_Map(picked.c_str()), "");
    LoadSave_AllowRead(picked.c_str(), false);
    EXPECT_EQ(BundlePath_Map(picked.c_str()), picked);
}

TEST_F(LoadSave, PrefixEntriesAllowTheFolderButNotItsNamesakes) {
    const std::string folder = root_.string() + "/temp";
    LoadSave_AllowWrite((folder + "/").c_str(), true);
    EXPECT_EQ(SaveMap((folder + "/a/b.bin").c_str()), folder + "/a/b.bin");
    EXPECT_EQ(SaveMap((folder + "X/b.bin").c_str()), "");
    EXPECT_EQ(SaveMap((folder + "/../b.bin").c_str()), "");
}

TEST_F(LoadSave, WithoutAGameNameNothingIsRedirected) {
    RunnerPaths_Free();
    GameName_Set("");
    EXPECT_EQ(SaveMap("config.ini"), "");
    GameName_Set("../Escape");
    EXPECT_EQ(SaveMap("config.ini"), "");
    EXPECT_FALSE(SaveFile_Write("config.ini", "x", 1));
}

TEST_F(LoadSave, WorkingDirectoryMapsWhenTheCurrentFolderDiffers) {
    fs::create_directories(root_ / "elsewhere");
    fs::current_path(root_ / "elsewhere");
    const std::string beside = bin_ + "/options.ini";
    EXPECT_EQ(BundlePath_Map(beside.c_str()), beside);
    EXPECT_EQ(SaveMap(beside.c_str()), save_ + "/options.ini");
    // Relative names follow the current folder.
    EXPECT_EQ(BundlePath_Map("options.ini"), bin_ + "/options.ini");
    EXPECT_EQ(SaveMap("options.ini"), save_ + "/options.ini");
    // From a folder above the program's, a file beside the program keeps its name there.
    fs::current_path(root_);
    EXPECT_EQ(SaveMap(beside.c_str()), save_ + "/options.ini");
    EXPECT_EQ(SaveMap("elsewhere/options.ini"), save_ + "/elsewhere/options.ini");
}

TEST_F(LoadSave, WritesReachOnlyTheSaveAreaAndReadsPreferIt) {
    WriteFile(bin_ + "/level.txt", "bundle");
    EXPECT_TRUE(BundleFile_Exists("level.txt"));
    EXPECT_FALSE(SaveFile_Exists("level.txt"));

    ASSERT_TRUE(SaveFile_Write("saves\\slot1\\level.txt", "saved", 5));
    EXPECT_EQ(ReadFile(save_ + "/saves/slot1/level.txt"), "saved");
    EXPECT_EQ(ReadFile(bin_ + "/level.txt"), "bundle");

    size_t size = 99;
    char* block = static_cast<char*>(SaveFile_Load("saves/slot1/level.txt", &size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(block, size), "saved");
    MemFree(block);

    EXPECT_FALSE(SaveFile_Write("../../escape.txt", "x", 1));
    EXPECT_FALSE(fs::exists(root_ / "escape.txt"));

    EXPECT_TRUE(SaveFile_Delete("saves/slot1/level.txt"));
    EXPECT_FALSE(SaveFile_Delete("saves/slot1/level.txt"));
    EXPECT_FALSE(SaveFile_Delete("../bin/level.txt"));
    EXPECT_TRUE(fs::exists(bin_ + "/level.txt"));
}

TEST_F(LoadSave, AFailedWriteLeavesTheOldFileWhole) {
    const std::string part = ".part" + std::to_string(getpid());
    ASSERT_TRUE(SaveFile_Write("score.qzr", "old", 3));
    ASSERT_TRUE(SaveFile_Write("score.qzr", "newer", 5));
    EXPECT_EQ(ReadFile(save_ + "/score.qzr"), "newer");
    EXPECT_FALSE(fs::exists(save_ + "/score.qzr" + part));
    // The new bytes cannot replace a folder of that name: the write fails and leaves nothing behind.
    fs::create_directories(save_ + "/busy.qzr/inside");
    EXPECT_FALSE(SaveFile_Write("busy.qzr", "bytes", 5));
    EXPECT_TRUE(fs::is_directory(save_ + "/busy.qzr/inside"));
    EXPECT_FALSE(fs::exists(save_ + "/busy.qzr" + part));
}

// Whatever already holds the temporary file's name (a link to another file, a file left by a
// process of the same id, or the fixed name older writes used) is neither written through nor
// reused as it is.
TEST_F(LoadSave, AWriteNeverGoesThroughWhatHoldsItsTemporaryName) {
    const std::string other = root_.string() + "/other.txt";
    const std::string part = save_ + "/score.qzr.part" + std::to_string(getpid());
    WriteFile(other, "not the game's");
    fs::create_directories(save_);
    fs::create_symlink(other, part);
    fs::create_symlink(other, save_ + "/score.qzr.part");
    ASSERT_TRUE(SaveFile_Write("score.qzr", "scores", 6));
    EXPECT_EQ(ReadFile(other), "not the game's");
    EXPECT_EQ(ReadFile(save_ + "/score.qzr"), "scores");
    EXPECT_FALSE(fs::is_symlink(save_ + "/score.qzr"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(part)));

    WriteFile(part, "left by an earlier process of this id");
    ASSERT_TRUE(SaveFile_Write("score.qzr", "again", 5));
    EXPECT_EQ(ReadFile(save_ + "/score.qzr"), "again");
    EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
}

// A write removes what writes of the same file left when their process was killed; the temporary
// file of a process still running is its write in progress, and stays.
TEST_F(LoadSave, AWriteRemovesTheTemporaryFilesOfProcessesGone) {
    std::ifstream limit("/proc/sys/kernel/pid_max");
    long pid_max = 0;
    limit >> pid_max;
    ASSERT_GT(pid_max, 0);
    const std::string gone = save_ + "/score.qzr.part" + std::to_string(pid_max);  // no process has it
    const std::string running = save_ + "/score.qzr.part" + std::to_string(getppid());
    const std::string other = save_ + "/unlock.qzr.part" + std::to_string(pid_max);
    for (const std::string& path : {gone, running, other}) WriteFile(path, "cut short");
    ASSERT_TRUE(SaveFile_Write("score.qzr", "scores", 6));
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(other));
}

// Another copy's file put in place over this one's is seen as such, even when it was made after
// this one's was removed and so may have been given its inode number.
TEST_F(LoadSave, AFileAnotherCopyPutInPlaceIsSeenThoughItTakesTheFreedInodeNumber) {
    SaveFile_ExpectBefore("score.qzr", true, "");
    ASSERT_TRUE(SaveFile_Write("score.qzr", "mine", 4));
    std::string displaced, written;
    EXPECT_FALSE(SaveFile_TakeDisplaced(&displaced, &written));
    EXPECT_EQ(written, "mine");
    EXPECT_FALSE(SaveFile_ReplacedSince("score.qzr"));
    // The other copy: its first file takes this one's place, then its second replaces its first.
    const std::string path = save_ + "/score.qzr", other = save_ + "/score.qzr.other";
    for (const char* bytes : {"theirs", "theirs and mine"}) {
        WriteFile(other, bytes);
        fs::rename(other, path);
        EXPECT_TRUE(SaveFile_ReplacedSince("score.qzr")) << bytes;
    }
}

TEST_F(LoadSave, LoadingGivesExactBytesOrNull) {
    WriteFile(bin_ + "/empty.bin", "");
    WriteFile(bin_ + "/data.bin", std::string("a\0b", 3));
    size_t size = 99;
    unsigned char* block = static_cast<unsigned char*>(BundleFile_Load("empty.bin", &size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(block[0], 0);
    MemFree(block);

    block = static_cast<unsigned char*>(BundleFile_Load("data.bin", &size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), std::string("a\0b", 3));
    MemFree(block);

    EXPECT_EQ(BundleFile_Load("missing.bin", &size), nullptr);
    EXPECT_EQ(size, 0u);
    // A folder is not a file.
    fs::create_directories(bin_ + "/folder");
    EXPECT_FALSE(BundleFile_Exists("folder"));
    EXPECT_EQ(BundleFile_Load("folder", &size), nullptr);
    EXPECT_FALSE(BundleFile_Exists("/etc/hostname"));
    EXPECT_EQ(BundleFile_Load("/etc/hostname", &size), nullptr);
}

// A FIFO opened for reading waits for a writer: the file layer never opens one that way. FIFOs and
// folders in either area are skipped with a message.
TEST_F(LoadSave, FilesThatAreNotRegularAreSkippedWithoutWaiting) {
    fs::create_directories(save_);
    ASSERT_EQ(mkfifo((save_ + "/score.qzr").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((bin_ + "/config.ini").c_str(), 0644), 0);
    const harness::Watchdog watch("the FIFOs to be skipped (an open of one waited for its other end)",
                                  harness::OpenBothEnds({save_ + "/score.qzr", bin_ + "/config.ini"}));
    fs::create_directories(save_ + "/folder.ini");
    for (const char* name : {"score.qzr", "config.ini", "folder.ini"}) {
        std::string log;
        DebugConsole.CaptureInto(&log);
        size_t size = 1;
        EXPECT_FALSE(SaveFile_Exists(name)) << name;
        EXPECT_FALSE(BundleFile_Exists(name)) << name;
        EXPECT_EQ(SaveFile_Load(name, &size), nullptr) << name;
        EXPECT_EQ(BundleFile_Load(name, &size), nullptr) << name;
        EXPECT_EQ(file_handle_open(SavePath_Map(name).c_str(), "rt"), nullptr) << name;
        EXPECT_EQ(file_handle_open(BundlePath_Map(name).c_str(), "rb"), nullptr) << name;
        IniFile ini;
        IniFile_Load(ini, name);
        EXPECT_EQ(ini.Sections(), nullptr) << name;
        DebugConsole.CaptureInto(nullptr);
        EXPECT_NE(log.find("not a regular file"), std::string::npos) << name << log;
    }
}

// Sparse files: their size costs no disk.
TEST_F(LoadSave, FilesPastTheSizeLimitsAreRefusedWithAMessage) {
    fs::create_directories(save_);
    const std::string text = save_ + "/long.txt", whole = save_ + "/huge.bin";
    std::ofstream(text).close();
    fs::resize_file(text, kTextFileLimit + 1);
    std::ofstream(whole).close();
    fs::resize_file(whole, kWholeFileLimit + 1);
    std::string log;
    DebugConsole.CaptureInto(&log);
    size_t size = 1;
    EXPECT_EQ(file_handle_open(text.c_str(), "rt"), nullptr);  // a text
    IniFile ini;
    IniFile_Load(ini, "long.txt");
    EXPECT_EQ(ini.Sections(), nullptr);
    EXPECT_EQ(SaveFile_Load("huge.bin", &size), nullptr);  // any file
    EXPECT_EQ(file_handle_open(whole.c_str(), "rb"), nullptr);
    DebugConsole.CaptureInto(nullptr);
    EXPECT_NE(log.find("Refusing to read '" + text + "': 16777217 bytes"), std::string::npos) << log;
    EXPECT_NE(log.find("Refusing to read '" + whole + "': 268435457 bytes"), std::string::npos) << log;
    // Not a text: the smaller file is read as bytes.
    FileHandle* bytes = file_handle_open(text.c_str(), "rb");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(file_handle_size(bytes), int64_t(kTextFileLimit + 1));
    file_handle_close(bytes);
}

TEST_F(LoadSave, BufferFormsTruncateAndTerminate) {
    char small[8];
    SavePath_Map(small, sizeof small, "config.ini");
    EXPECT_EQ(std::string(small), (save_ + "/config.ini").substr(0, 7));
    char large[2048];
    BundlePath_Map(large, sizeof large, "config.ini");
    EXPECT_EQ(std::string(large), bin_ + "/config.ini");
}

}  // namespace
