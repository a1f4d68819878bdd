/*
 * Exercises the file, directory, search, file name, zip, CSV and URL builtins on real files under
 * a temporary root. Tests put files into the bundle folder (bin_) or the save folder (save_), call
 * a builtin, then look at the disk directly to see what changed. Lookups see both folders, while
 * changes land in the save folder. The current search and the grids outlive a single call, so
 * TearDown has to clear them between tests.
 */
#include "engine/io/file_system_builtins.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>

#include "engine/io/archive_builtins.h"
#include "engine/io/file_builtins.h"
#include "engine/io/load_save.h"
#include "engine/networking/http_builtins.h"
#include "engine/networking/http_client.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_tables.h"
#include "engine/support/platform_services.h"
#include "tests/engine/function/builtin_call.h"
#include "tests/engine/function/save_area_fixture.h"

namespace {

class FileSystemBuiltinsTest : public BuiltinSaveAreaTest {
protected:
    // The open search and the data structure tables are not members of the fixture. Left alone, a
    // search from one test would answer the first file_find_next of another, which expects an
    // empty string.
    void TearDown() override {
        call_builtin(F_file_find_close, {});
        ds_tables_reset();
        BuiltinSaveAreaTest::TearDown();
    }

    // An archive built with libzip: each entry (name, bytes); a name ending in "/" is a folder.
    static void MakeZip(const std::string& path,
                        const std::vector<std::pair<std::string, std::string>>& entries) {
        // zip_open does not create missing folders, so the parent must exist first. A failed
        // ASSERT in this helper returns from the helper only; the calling test carries on.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        for (const auto& [name, bytes] : entries) {
            if (name.back() == '/') {
                zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
                continue;
            }
            // The last argument 0 leaves the bytes owned by the caller. libzip reads them when the
            // archive is closed, so entries must stay alive until zip_close, which is also the
            // step that writes the file.
            zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
            ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE), 0);
        }
        ASSERT_EQ(zip_close(archive), 0);
    }
};

TEST_F(FileSystemBuiltinsTest, ExistsDeleteRenameAndCopy) {
    WriteFile(bin_ + "/bundled.txt", "b");
    WriteFile(save_ + "/saved.txt", "s");
    WriteFile(save_ + "/other.txt", "o");
    EXPECT_EQ(call_real(F_file_exists, {"bundled.txt"}), 1.0);
    EXPECT_EQ(call_real(F_file_exists, {"saved.txt"}), 1.0);
    EXPECT_EQ(call_real(F_file_exists, {"none.txt"}), 0.0);
    EXPECT_EQ(call_real(F_file_delete, {"bundled.txt"}), 0.0);  // bundle files are never deleted
    EXPECT_TRUE(std::filesystem::exists(bin_ + "/bundled.txt"));

    EXPECT_EQ(call_real(F_file_rename, {"saved.txt", "other.txt"}), 0.0);  // never replaces
    EXPECT_EQ(ReadFile(save_ + "/other.txt"), "o");
    EXPECT_EQ(call_real(F_file_rename, {"saved.txt", "moved.txt"}), 1.0);
    EXPECT_EQ(ReadFile(save_ + "/moved.txt"), "s");

    // The copy reports success as 0 and a missing source as -1, unlike rename and delete, where 1
    // is success. The missing folder sub is made on the way.
    EXPECT_EQ(call_real(F_file_copy, {"bundled.txt", "sub/copy.txt"}), 0.0);
    EXPECT_EQ(ReadFile(save_ + "/sub/copy.txt"), "b");
    EXPECT_EQ(call_real(F_file_copy, {"missing.txt", "x.txt"}), -1.0);
    EXPECT_EQ(call_real(F_file_delete, {"moved.txt"}), 1.0);
    EXPECT_FALSE(std::filesystem::exists(save_ + "/moved.txt"));
}

TEST_F(FileSystemBuiltinsTest, DirectoriesAreMadeAndDestroyedInTheSaveArea) {
    EXPECT_EQ(call_real(F_directory_create, {"a/b"}), 1.0);
    EXPECT_TRUE(std::filesystem::is_directory(save_ + "/a/b"));
    // A backslash is accepted as a separator, so this names the folder just made as a/b.
    EXPECT_EQ(call_real(F_directory_exists, {"a\\b"}), 1.0);
    WriteFile(save_ + "/a/b/f.txt", "x");
    // The folder goes with its contents: a still holds b/f.txt at this point.
    call_builtin(F_directory_destroy, {"a"});
    EXPECT_FALSE(std::filesystem::exists(save_ + "/a"));
    EXPECT_EQ(call_real(F_directory_exists, {"a"}), 0.0);
}

TEST_F(FileSystemBuiltinsTest, DestroyNeverRemovesTheSaveAreaOrAnythingOutsideIt) {
    WriteFile(save_ + "/settings.ini", "keep");
    WriteFile(save_ + "/keep/f.txt", "x");
    WriteFile(root_.string() + "/outside/f.txt", "x");
    std::filesystem::create_directory_symlink(root_ / "outside", save_ + "/link");
    // Writing to the outside folder is allowed explicitly, so the refusals below cannot come from
    // the write permission alone.
    LoadSave_AllowWrite((root_.string() + "/outside").c_str(), true);
    // Five of these names resolve to the save folder itself, for example keep/.. steps into keep
    // and back out. The link and the last path lead to the outside folder. The three files checked
    // after each call cover the save folder, a subfolder and the link's target.
    for (const std::string& name : {std::string("."), std::string("keep/.."), std::string("./"), save_,
                                    save_ + "/keep/..", std::string("link"), root_.string() + "/outside"}) {
        SCOPED_TRACE(name);
        call_builtin(F_directory_destroy, {name.c_str()});
        EXPECT_EQ(ReadFile(save_ + "/settings.ini"), "keep");
        EXPECT_EQ(ReadFile(save_ + "/keep/f.txt"), "x");
        EXPECT_EQ(ReadFile(root_.string() + "/outside/f.txt"), "x");
    }
    // A name containing .. is not refused for that alone: this one resolves to keep, a real
    // subfolder, and is removed.
    call_builtin(F_directory_destroy, {"keep/../keep"});
    EXPECT_FALSE(std::filesystem::exists(save_ + "/keep"));
    EXPECT_EQ(ReadFile(save_ + "/settings.ini"), "keep");
}

TEST_F(FileSystemBuiltinsTest, FindListsSaveAreaFirstAndEachNameOnce) {
    WriteFile(save_ + "/both.sav", "1");
    WriteFile(bin_ + "/both.sav", "2");
    WriteFile(bin_ + "/zeta.sav", "3");
    WriteFile(bin_ + "/skip.txt", "4");
    std::filesystem::create_directories(save_ + "/folder.sav");
    EXPECT_EQ(call_text(F_file_find_next, {}), "");  // no search yet
    // both.sav exists in both folders but is listed once. zeta.sav comes from the bundle, skip.txt
    // fails the pattern, and folder.sav is left out because the attribute mask is 0.
    EXPECT_EQ(call_text(F_file_find_first, {"*.sav", 0.0}), "both.sav");
    EXPECT_EQ(call_text(F_file_find_next, {}), "zeta.sav");
    EXPECT_EQ(call_text(F_file_find_next, {}), "");
    EXPECT_EQ(call_text(F_file_find_next, {}), "");

    // Mask 16 adds folders to the files. The names are sorted before comparing, so the test does
    // not depend on where the folder appears in the listing.
    std::vector<std::string> with_folders{call_text(F_file_find_first, {"*.sav", 16.0})};
    for (std::string n; !(n = call_text(F_file_find_next, {})).empty();) with_folders.push_back(n);
    std::sort(with_folders.begin(), with_folders.end());
    EXPECT_EQ(with_folders, (std::vector<std::string>{"both.sav", "folder.sav", "zeta.sav"}));
    call_builtin(F_file_find_close, {});
    EXPECT_EQ(call_text(F_file_find_next, {}), "");
    EXPECT_EQ(call_text(F_file_find_first, {"*.none", 0.0}), "");
}

TEST_F(FileSystemBuiltinsTest, AttributesOfAReadOnlyFile) {
    WriteFile(save_ + "/ro.txt", "x");
    chmod((save_ + "/ro.txt").c_str(), 0444);
    // Read-only, and a plain file carries the archive bit.
    EXPECT_EQ(call_real(F_file_attributes, {"ro.txt", 16.0}), 1.0 + 32.0);
    EXPECT_EQ(call_real(F_file_attributes, {"none.txt", 0.0}), 0.0);
    chmod((save_ + "/ro.txt").c_str(), 0644);
}

TEST_F(FileSystemBuiltinsTest, FileNameParts) {
    struct Case {
        TRoutine routine;
        std::vector<ScriptValue> args;
        std::string expected;
    };
    // The path keeps its trailing separator and the dir drops it. The extension runs from the last
    // dot to the end, even across a backslash. Changing an extension cuts from the dot onward and
    // puts the new text there as given, so a.ini with txt becomes atxt; a dot is supplied only
    // when the name had none, as with photo.
    const Case cases[] = {
        {F_filename_name, {"a\\b/c.txt"}, "c.txt"},
        {F_filename_path, {"a\\b\\c.txt"}, "a\\b\\"},
        {F_filename_dir, {"a\\b\\c.txt"}, "a\\b"},
        {F_filename_path, {"nowhere.txt"}, ""},
        {F_filename_ext, {"a.b\\c"}, ".b\\c"},
        {F_filename_ext, {"plain"}, ""},
        {F_filename_change_ext, {"photo", "png"}, "photo.png"},
        {F_filename_change_ext, {"photo.jpg", ".png"}, "photo.png"},
        {F_filename_change_ext, {"a.ini", "txt"}, "atxt"},
    };
    for (const Case& c : cases) EXPECT_EQ(call_text(c.routine, c.args), c.expected);
    // A bare name whose file exists is resolved to its folder first, so here.txt yields the save
    // folder, while nowhere.txt in the table yields an empty string.
    WriteFile(save_ + "/here.txt", "x");
    EXPECT_EQ(call_text(F_filename_path, {"here.txt"}), save_ + "\\");
    EXPECT_EQ(call_text(F_filename_dir, {"here.txt"}), save_);
}

TEST_F(FileSystemBuiltinsTest, ShellOfAMissingFileFails) {
    EXPECT_EQ(call_real(F_execute_shell, {"/no/such/file.exe", ""}), -1.0);
    EXPECT_EQ(call_text(F_parameter_string, {-1.0}), "");
    // The parameter count used as an index is already one past the end, so it reads as empty, as
    // -1 does.
    EXPECT_EQ(call_text(F_parameter_string, {call_real(F_parameter_count, {})}), "");
}

TEST_F(FileSystemBuiltinsTest, UnzipWritesEntriesIntoTheSaveArea) {
    // The length 3 is given explicitly because the data starts with a zero byte, which would end a
    // plain C string at once.
    MakeZip(save_ + "/pack.zip", {{"dir/", ""}, {"dir/a.txt", "alpha"}, {"b.bin", std::string("\0\1\2", 3)}});
    // The folder entry counts too: dir/, dir/a.txt and b.bin make 3.
    EXPECT_EQ(call_real(F_zip_unzip, {"pack.zip", "out"}), 3.0);
    EXPECT_EQ(ReadFile(save_ + "/out/dir/a.txt"), "alpha");
    EXPECT_EQ(ReadFile(save_ + "/out/b.bin"), std::string("\0\1\2", 3));
    EXPECT_EQ(call_real(F_zip_unzip, {"missing.zip", "out"}), 0.0);
}

TEST_F(FileSystemBuiltinsTest, HostileArchiveEntriesNeverLeaveTheFolder) {
    // Unpacked into dest, ../x would land at x in the save folder, a/../../y at y beside it, and
    // /abs at the root of the disk. The checks below look in those places, and also for an abs
    // inside dest.
    MakeZip(save_ + "/evil.zip",
            {{"../x", "escape"}, {"a/../../y", "escape"}, {"/abs", "escape"}, {"ok.txt", "fine"}});
    // The result is 4, so it counts entries that did not arrive at the path they name.
    EXPECT_EQ(call_real(F_zip_unzip, {"evil.zip", "dest"}), 4.0);
    EXPECT_EQ(ReadFile(save_ + "/dest/ok.txt"), "fine");
    EXPECT_FALSE(std::filesystem::exists(save_ + "/x"));
    EXPECT_FALSE(std::filesystem::exists(save_ + "/y"));
    EXPECT_FALSE(std::filesystem::exists("/abs"));
    EXPECT_FALSE(std::filesystem::exists(save_ + "/dest/abs"));

    // The text begins with the zip entry signature but has no valid archive behind it, so nothing
    // is counted.
    WriteFile(save_ + "/garbage.zip", "PK\3\4 not really an archive");
    EXPECT_EQ(call_real(F_zip_unzip, {"garbage.zip", "dest"}), 0.0);
}

// An entry is taken as its bytes come: one larger than a piece comes whole, and one that claims more
// than the archive holds is not written.
TEST_F(FileSystemBuiltinsTest, UnzipTakesEntriesAsTheirBytesComeAndRefusesOneThatClaimsMore) {
    std::string big(200001, '\0');
    // The values repeat every 251 bytes, which does not line up with power-of-two block sizes, so
    // a block lost, repeated or swapped would show in the comparison. Index 36 gives 252 % 251 =
    // 1.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 % 251);
    MakeZip(save_ + "/big.zip", {{"big.bin", big}, {"small.txt", "s"}});
    EXPECT_EQ(call_real(F_zip_unzip, {"big.zip", "whole"}), 2.0);
    EXPECT_EQ(ReadFile(save_ + "/whole/big.bin"), big);
    EXPECT_EQ(ReadFile(save_ + "/whole/small.txt"), "s");
    std::filesystem::copy_file(
        std::string(TEST_FUZZ_CORPUS_DIR) + "/zip_archive/entry-claims-more-than-it-holds",
        save_ + "/claims.zip");
    // The entry is counted, yet a.txt must not exist, so the count alone does not prove that a
    // file was written.
    EXPECT_EQ(call_real(F_zip_unzip, {"claims.zip", "claimed"}), 1.0);
    EXPECT_FALSE(std::filesystem::exists(save_ + "/claimed/a.txt"));
}

TEST_F(FileSystemBuiltinsTest, LoadCsvQuotingAndArgumentCheck) {
    // Quotes protect the comma in b,c, and a doubled quote stands for one. Both line endings are
    // accepted, and the final one adds no third row. Cells are addressed by column, then row.
    WriteFile(save_ + "/t.csv", "a,\"b,c\",\"d\"\"e\"\r\n1,2,3\n");
    const double grid = call_real(F_load_csv, {"t.csv"});
    ASSERT_GE(grid, 0.0);
    const CDS_Grid* g = ds_grid_get(int32_t(grid));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->width(), 3);
    ASSERT_EQ(g->height(), 2);
    EXPECT_STREQ(value_get_text(g->cell(1, 0)), "b,c");
    EXPECT_STREQ(value_get_text(g->cell(2, 0)), "d\"e");
    EXPECT_STREQ(value_get_text(g->cell(2, 1)), "3");
    // A number instead of a file name raises a script error as well as returning -1.
    EXPECT_EQ(call_real(F_load_csv, {5.0}), -1.0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("load_csv - parameter should be a filename"), std::string::npos);
    EXPECT_EQ(call_real(F_load_csv, {"none.csv"}), -1.0);
}

TEST_F(FileSystemBuiltinsTest, HttpRefusesBadUrls) {
    EXPECT_TRUE(http_url_allowed("https://x"));
    EXPECT_TRUE(http_url_allowed("HTTP://x"));  // any letter case
    EXPECT_FALSE(http_url_allowed("ftp://x"));
    EXPECT_EQ(call_real(F_http_get, {"ftp://host/"}), -1.0);
    // The only request made here was refused, and it still has to count as use by scripts.
    EXPECT_TRUE(http_used_by_scripts());
}

}  // namespace
