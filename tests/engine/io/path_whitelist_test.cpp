/*
 * Fills a list through path_whitelist_add and puts paths to two queries: one accepts folder and
 * file entries alike, the other answers for folder entries alone. The tests create none of the
 * folders or files they name, so the expected answers follow from the text of the paths.
 */
#include "engine/io/path_whitelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WhitelistCase {
    const char* path;
    bool whitelisted;
    bool by_prefix;
};

TEST(PathWhitelistTest, FoldersCoverTheirContentsOnlyAndNamesMatchWithoutCase) {
    PathWhitelist list;
    path_whitelist_add(list, "/home/u/Workshop/item1", true);
    path_whitelist_add(list, "/opt/Game/Settings.INI", false);
    // Neither an empty nor a null path may widen the list: an empty folder entry that matched as a
    // prefix would turn the false rows below true.
    path_whitelist_add(list, "", true);
    path_whitelist_add(list, nullptr, false);
    const std::vector<WhitelistCase> cases = {
        {"/home/u/Workshop/item1/a.png", true, true},
        {"/home/u/Workshop/item1", true, true},
        {"/home/u/Workshop/item1/sub/../b.png", true, true},
        {"/home/u/Workshop/item10/a.png", false, false},      // sibling sharing the prefix
        {"/home/u/Workshop/item1/../item2/a", false, false},  // climbs out
        {"/home/u/Workshop/item1/../../../../etc/passwd", false, false},
        {"/home/u/workshop/item1/a.png", false, false},  // folders keep their case
        {"/opt/Game/settings.ini", true, false},
        {"/opt/Game/./Settings.ini", true, false},
        {"/opt/Game/Settings.ini.bak", false, false},
        {"", false, false},
    };
    for (const WhitelistCase& c : cases) {
        EXPECT_EQ(path_is_whitelisted(list, c.path), c.whitelisted) << c.path;
        EXPECT_EQ(path_whitelist_has_prefix(list, c.path), c.by_prefix) << c.path;
    }
    EXPECT_FALSE(path_is_whitelisted(list, nullptr));
}

TEST(PathWhitelistTest, NewEntriesGoToTheFrontAndClearEmptiesTheList) {
    PathWhitelist list;
    path_whitelist_add(list, "/a", true);
    path_whitelist_add(list, "/b/", true);
    ASSERT_NE(list.head, nullptr);
    // The stored text has lost the trailing slash it was added with.
    EXPECT_EQ(list.head->text, "/b");
    EXPECT_EQ(list.head->next->text, "/a");
    list.clear();
    EXPECT_EQ(list.head, nullptr);
    EXPECT_FALSE(path_is_whitelisted(list, "/a/x"));
}

TEST(PathWhitelistTest, TheRootCoversEveryAbsolutePath) {
    PathWhitelist list;
    // The root's own text ends in a slash, so looking for a further slash after it would search
    // "/etc/x" for "//" and miss.
    path_whitelist_add(list, "/", true);
    EXPECT_TRUE(path_whitelist_has_prefix(list, "/etc/x"));
}

}  // namespace
