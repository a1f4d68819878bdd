/*
 * Checks pattern searches and file attributes over two directories, the save area and the bundle.
 * The fixture fills both with files that differ in case, visibility, write permission and place,
 * and find() maps one pattern into both directories before collecting the names into a single
 * list. Tests sort that list where directory order would otherwise matter.
 */
#include "engine/io/file_find.h"
#include "engine/code/consoles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/io/save_area_fixture.h"

namespace {

class FileFindTest : public SaveAreaTest {
protected:
    void SetUp() override {
        SaveAreaTest::SetUp();
        write_file(save_ + "/a.sav", "1");
        write_file(save_ + "/B.SAV", "2");
        write_file(save_ + "/.hidden.sav", "3");
        write_file(save_ + "/notes.txt", "4");
        // A folder whose name fits "*.sav", so only the filter can keep it out of the results.
        std::filesystem::create_directories(save_ + "/folder.sav");
        write_file(bin_ + "/a.sav", "bundle copy");
        write_file(bin_ + "/c.sav", "5");
        write_file(save_ + "/locked.sav", "6");
        // Removing write permission is what makes the file count as read-only.
        chmod((save_ + "/locked.sav").c_str(), 0444);
    }
    std::vector<std::string> find(const char* pattern, double filter) {
        FileFindList list;
        file_find_collect(list, SavePath_Map(pattern).c_str(), BundlePath_Map(pattern).c_str(), filter);
        return list;
    }
    static std::vector<std::string> sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The filter is cut to a whole number, so 0.9 acts as 0, which lists files of any kind but no
// folders. Adding 16 brings in folders. The bits 1 and 2 narrow the files to read-only or hidden
// ones, so 18 = 16 + 2 gives the folder and the hidden file. "B.SAV" is found because case is
// ignored.
TEST_F(FileFindTest, TheFilterDecidesWhichEntriesAreListed) {
    struct Case {
        double filter;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {0, {".hidden.sav", "B.SAV", "a.sav", "c.sav", "locked.sav"}},
        {0.9, {".hidden.sav", "B.SAV", "a.sav", "c.sav", "locked.sav"}},
        {16, {".hidden.sav", "B.SAV", "a.sav", "c.sav", "folder.sav", "locked.sav"}},
        {2, {".hidden.sav"}},
        {1, {"locked.sav"}},
        {18, {".hidden.sav", "folder.sav"}},
    };
    for (const Case& c : cases) EXPECT_EQ(sorted(find("*.sav", c.filter)), c.names) << c.filter;
}

// Four files fit the pattern, but a.sav is in both directories and counts once, leaving 3. The one
// found only in the bundle, c.sav, must come last.
TEST_F(FileFindTest, SaveAreaNamesComeFirstAndBundleDuplicatesAreListedOnce) {
    const std::vector<std::string> names = find("?.sav", 0);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.back(), "c.sav");
    EXPECT_EQ(std::count(names.begin(), names.end(), "a.sav"), 1);
}

TEST_F(FileFindTest, StarDotStarListsNamesWithoutAPointAndNeverTheDotEntries) {
    write_file(save_ + "/README", "x");
    const std::vector<std::string> names = find("*.*", 16);
    EXPECT_NE(std::find(names.begin(), names.end(), "README"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "."), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), ".."), names.end());
}

TEST_F(FileFindTest, PatternsOutsideTheSaveAreaAndBundleFindNothing) {
    std::string log;
    // Captured so that anything these refused paths print stays out of the test output.
    DebugConsole.CaptureInto(&log);
    EXPECT_TRUE(find("/etc/*", 16).empty());
    EXPECT_TRUE(find("../../*", 16).empty());
    DebugConsole.CaptureInto(nullptr);
}

TEST_F(FileFindTest, ListAddSkipsDotEntriesAndRepeats) {
    FileFindList list;
    for (const char* name : {".", "..", "x", "x", "y"}) file_find_list_add(list, name);
    // A null name is ignored like the dot entries.
    file_find_list_add(list, nullptr);
    EXPECT_EQ(list, (std::vector<std::string>{"x", "y"}));
}

// Attributes are bits that add up, and a plain file already has the archive bit, so a hidden one
// has both. A folder has the directory bit alone, and 0 means not found or not allowed.
TEST_F(FileFindTest, AttributesComeFromTheSaveAreaThenTheBundle) {
    EXPECT_EQ(file_attributes_direct("a.sav"), FILE_ATTR_ARCHIVE);
    EXPECT_EQ(file_attributes_direct("c.sav"), FILE_ATTR_ARCHIVE);
    EXPECT_EQ(file_attributes_direct("folder.sav"), FILE_ATTR_DIRECTORY);
    EXPECT_EQ(file_attributes_direct(".hidden.sav"), FILE_ATTR_ARCHIVE | FILE_ATTR_HIDDEN);
    EXPECT_EQ(file_attributes_direct("locked.sav"), FILE_ATTR_ARCHIVE | FILE_ATTR_READONLY);
    EXPECT_EQ(file_attributes_direct("missing"), 0);
    std::string log;
    DebugConsole.CaptureInto(&log);
    EXPECT_EQ(file_attributes_direct("/etc/passwd"), 0);
    DebugConsole.CaptureInto(nullptr);
}

}  // namespace
