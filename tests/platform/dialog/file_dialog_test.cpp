/*
 * Checks the file chooser without a user. Keys, text and a click are put on SDL's event queue
 * before the open or save call, which reads them in order and returns once they answer it, so
 * queueing after the call would be too late. The fixture builds a small folder whose sorted list
 * fixes how many arrow presses reach a file. The filter matching and the folder listing are also
 * checked directly, with no window.
 */
#include "platform/dialog/file_dialog.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/io/file_dialogs.h"
#include "platform/dialog/dialog_window.h"
#include "tests/engine/harness/bounded_wait.h"

namespace {

namespace fs = std::filesystem;

// The zeroed record and the copy limit of one byte less than the buffer keep the text
// null-terminated; longer text is cut. The window id stays 0, as the chooser's window does not
// exist when this is queued.
void Type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

void Press(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// A folder of files, and the chooser in an offscreen window driven by queued events.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        // Events left by an earlier test would be read as this chooser's answers.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        dialog_window_allow_offscreen(true);
        // With headless set the chooser returns null without reading a key, as the last test here
        // shows.
        CommandLine_Options().headless = false;
        folder_ = fs::temp_directory_path() /
                  ("file_dialog_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by a run that was cut short would add rows and shift the arrow counts.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "Sub");
        fs::create_directories(folder_ / ".hidden");
        // The names cover an upper-case extension, a hidden file that matches the filter, and an
        // order that differs from the sorted one. Sub must exist first, since ofstream makes no
        // folders.
        for (const char* name : {"b.sav", "a.txt", "C.SAV", ".secret.sav", "Sub/inner.sav"})
            std::ofstream(folder_ / name) << "x";
        // A chooser that never takes its answer is closed as the program's end closes it.
        watchdog_.emplace("the file chooser to be answered", [] {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
    }
    void TearDown() override {
        // Goes before the flush, so that a quit pushed late is flushed too and does not reach the
        // next test.
        watchdog_.reset();
        dialog_window_allow_offscreen(false);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        fs::remove_all(folder_);
    }
    std::string Path(const char* name) const { return (folder_ / name).string(); }
    // The filter alternates a label and its pattern, split by bars. The first pair applies at the
    // start, so a.txt stays out of the list until Tab moves on to All.
    const char* Open(const char* filter = "Saves|*.sav|All|*.*") {
        return get_open_filename_direct(filter, "", folder_.c_str(), "Open");
    }

    fs::path folder_;
    std::optional<harness::Watchdog> watchdog_;
};

TEST(FileDialogFilters, PatternsMatchWithoutRegardToCase) {
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"a.sav", "*.sav", true},       {"A.SAV", "*.sav", true},         {"a.txt", "*.sav", false},
        {"a.txt", "*.sav;*.txt", true}, {"a.txt", "*.sav; *.txt", true},  {"noext", "*.*", true},
        {"a.sav", "", false},           {"save1.dat", "save?.dat", true}, {"save10.dat", "save?.dat", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file_dialog_matches(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
}

TEST_F(FileDialogTest, TheListHasTheParentThenFoldersThenMatchingFilesWithoutHiddenNames) {
    // Brackets mark folders, so one comparison checks name, kind and order together.
    const auto names = [](const std::vector<FileDialogEntry>& list) {
        std::vector<std::string> out;
        for (const FileDialogEntry& e : list) out.push_back(e.folder ? "[" + e.name + "]" : e.name);
        return out;
    };
    EXPECT_EQ(names(file_dialog_list(folder_.string(), "*.sav")),
              (std::vector<std::string>{"[..]", "[Sub]", "b.sav", "C.SAV"}));
    // An empty pattern lists all the visible files here, although file_dialog_matches matches
    // nothing with it.
    EXPECT_EQ(names(file_dialog_list(folder_.string(), "")),
              (std::vector<std::string>{"[..]", "[Sub]", "a.txt", "b.sav", "C.SAV"}));
    // The root has no parent, so its list must not begin with "..".
    EXPECT_EQ(file_dialog_list("/", "*")[0].name == "..", false);
}

TEST_F(FileDialogTest, ArrowsSelectAFileAndReturnTakesIt) {
    // The selection starts on row 0, the parent, so three presses reach row 3.
    Press(SDLK_DOWN);  // Sub
    Press(SDLK_DOWN);  // b.sav
    Press(SDLK_DOWN);  // C.SAV
    Press(SDLK_RETURN);
    const char* chosen = Open();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), Path("C.SAV"));
}

TEST_F(FileDialogTest, TabChangesTheFilterAndReturnOpensAFolder) {
    Press(SDLK_TAB);     // All: .., Sub, a.txt, b.sav, C.SAV
    Press(SDLK_END);     // C.SAV
    Press(SDLK_UP);      // b.sav
    Press(SDLK_UP);      // a.txt
    Press(SDLK_RETURN);  // taken
    const char* chosen = Open();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), Path("a.txt"));

    // Sub is row 1 under either filter. Entering it starts again at "..", so one more Down reaches
    // inner.sav.
    Press(SDLK_DOWN);    // Sub
    Press(SDLK_RETURN);  // into Sub: .., inner.sav
    Press(SDLK_DOWN);
    Press(SDLK_RETURN);
    chosen = Open();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), Path("Sub/inner.sav"));
}

TEST_F(FileDialogTest, OpeningTakesOnlyAFileThatExistsAndEscapeCancels) {
    // Browsing must not move the process's working folder, which relative paths elsewhere depend
    // on.
    const auto before = fs::current_path();
    Type("missing.sav");
    Press(SDLK_RETURN);  // refused: the dialog stays
    Press(SDLK_ESCAPE);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(FileDialogTest, ADoubleClickOnARowTakesTheFile) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 2;
    e.button.x = 40;
    // Rows are 18 high from y = 36, so row 2 spans 72 to 90 and the click lands in its middle, at
    // 81. A change to the dialog's layout must be followed here.
    e.button.y = 36 + 2 * 18 + 9;  // the third row: b.sav
    // The window does not exist yet: its id is the next one SDL hands out.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    ASSERT_NE(probe, nullptr);
    // SDL's window ids count up, so this holds as long as the chooser's is the first window made
    // after the probe.
    e.button.windowID = SDL_GetWindowID(probe) + 1;
    SDL_DestroyWindow(probe);
    SDL_PushEvent(&e);
    const char* chosen = Open();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), Path("b.sav"));
}

TEST_F(FileDialogTest, SavingAddsTheDefaultExtensionAndAsksBeforeReplacing) {
    // No new.sav exists, so the name is completed from the filter's pattern and taken without a
    // question.
    Type("new");
    Press(SDLK_RETURN);
    const char* chosen = get_save_filename_direct("Saves|*.sav", "", folder_.c_str(), nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), Path("new.sav"));

    Type("b");
    Press(SDLK_RETURN);  // b.sav exists: the question, No by default
    Press(SDLK_RETURN);
    // Answering No leads back to the chooser, which still needs an answer of its own.
    Press(SDLK_ESCAPE);  // the chooser again: cancelled
    EXPECT_EQ(get_save_filename_direct("Saves|*.sav", "", folder_.c_str(), nullptr), nullptr);

    Type("b");
    Press(SDLK_RETURN);
    Press(SDLK_LEFT);  // Yes
    Press(SDLK_SPACE);
    chosen = get_save_filename_direct("Saves|*.sav", "", folder_.c_str(), nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), Path("b.sav"));
}

TEST_F(FileDialogTest, AStartFolderFromTheDefaultNameAndHeadlessRunsCancel) {
    // With no folder given, the default name supplies both the folder and the file, so Return
    // alone takes it.
    Press(SDLK_RETURN);
    const std::string name = Path("Sub/inner.sav");
    const char* chosen = get_open_filename_direct("", name.c_str(), nullptr, nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), name);

    CommandLine_Options().headless = true;
    // Were the chooser shown after all, this Return would take the file, so a null result proves
    // that it was not.
    Press(SDLK_RETURN);
    EXPECT_EQ(get_open_filename_direct("", name.c_str(), nullptr, nullptr), nullptr);
    CommandLine_Options().headless = false;
}

}  // namespace
