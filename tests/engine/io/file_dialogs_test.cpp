/*
 * Checks that file dialogs without a display return null and keep the working directory, and how
 * filter strings of label and pattern pairs, separated by bars, are split.
 */
#include "engine/io/file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(FileDialogs, CancelledWithoutADisplayAndDirectoryKept) {
    const auto before = std::filesystem::current_path();
    EXPECT_EQ(get_open_filename_direct("Text|*.txt", "a.txt", "/tmp", "Open"), nullptr);
    EXPECT_EQ(get_save_filename_direct(nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(FileDialogs, FilterList) {
    const auto one = file_dialog_filter_list("Saves|*.sav");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].first, "Saves");
    EXPECT_EQ(one[0].second, "*.sav");
    // A semicolon joins patterns within one entry, so this makes two entries, not three.
    EXPECT_EQ(file_dialog_filter_list("A|*.a|B|*.b;*.c").size(), 2u);
    EXPECT_TRUE(file_dialog_filter_list(nullptr).empty());
    EXPECT_TRUE(file_dialog_filter_list("").empty());
}

// The first pattern with a real extension wins: "*" is passed over in favour of a later "*.x".
// Dots in labels do not count, so "A.b|*.png" gives "png".
TEST(FileDialogs, DefaultExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"Saves|*.sav", "sav"}, {"Saves|*.sav|All|*.*", "sav"}, {"All files|*", ""},
        {"no bar", ""},         {"A.b|*.png", "png"},           {"A|*|B|*.x", "x"},
    };
    for (auto [filter, extension] : cases)
        EXPECT_EQ(file_dialog_default_extension(filter), extension) << filter;
}

}  // namespace
