// The real program given values its options and settings cannot take: each is said in one line on
// standard error, and the run goes on with a value the option or setting can take. A game file
// named by -game is said likewise: it is not read, the game built into the program runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"

namespace {

namespace fs = std::filesystem;

// One table drives the whole test: each case becomes a run of its own, the runs go to RunTogether
// as one batch, and each result is matched back to its case by index. The checks are EXPECTs,
// which do not leave the test, so one failing case hides no other and the folder is still removed.
TEST(OptionValuesRun, OptionValuesThatCannotBeTakenAreSaidOnceEach) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path folder = fs::temp_directory_path() / ("option_values_" + std::to_string(getpid()));
    fs::create_directories(folder);
    // Never created, so that the path names nothing inside a folder that does exist.
    const std::string missing = (folder / "missing.dat").string();
    // A regular file of just the four bytes FORM, which passes the checks on kind and fails only
    // when read. The stream is a temporary, closed at the end of its statement, so the bytes are
    // written before a game starts.
    const std::string packed = (folder / "game.form").string();
    { std::ofstream(packed) << "FORM"; }
    const std::string off = ": not a port from 1 to 65535; the debugger link stays off";
    const std::string bundled = "; the game built into the program runs";
    // 0 and 65536 lie one step outside the range at either end, and 6510x starts as a good port
    // but has a letter after it. The repeated option carries two good ports, so only the
    // repetition is complained of.
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"-debugger", "0"}, "-debugger 0" + off},
        {{"-debugger", "65536"}, "-debugger 65536" + off},
        {{"-debugger", "-1"}, "-debugger -1" + off},
        {{"-debugger", "abc"}, "-debugger abc" + off},
        {{"-debugger", "6510x"}, "-debugger 6510x" + off},
        {{"-debuggerping", "70000"},
         "-debuggerping 70000: not a port from 1 to 65535; the debugger ping stays off"},
        {{"-debugger"}, "-debugger needs a port from 1 to 65535; the debugger link stays off"},
        {{"-debugger", "6510", "-debugger", "6511"},
         "-debugger is given more than once; the last value is used"},
        {{"-game", missing}, "-game " + missing + ": no such file" + bundled},
        {{"-game", folder.string()}, "-game " + folder.string() + ": a folder, not a game file" + bundled},
        {{"-game", "/dev/zero"}, "-game /dev/zero: not a regular file" + bundled},
        {{"-game", packed}, "-game " + packed + ": not read" + bundled},
    };
    std::vector<harness::RunOptions> runs;
    for (const auto& c : cases) {
        harness::RunOptions options;
        // The watch leaves a trace line at step 1, which shows that the game ran on after the
        // complaint.
        options.script = "1 watch global.main_dir\n";
        options.steps = 2;
        options.extraArguments = c.arguments;
        // Pushed in table order: the checks below read cases[k] for results[k].
        runs.push_back(options);
    }
    const std::vector<harness::RunResult> results = harness::RunTogether(runs);
    for (size_t k = 0; k < results.size(); ++k) {
        SCOPED_TRACE(cases[k].says);
        EXPECT_EQ(results[k].exitCode, 0) << results[k].output;
        // The added newline makes the text reach the end of its line, so a message with more words
        // after it does not count.
        EXPECT_EQ(harness::CountOf(results[k].output, cases[k].says + "\n"), 1u) << results[k].output;
        EXPECT_NE(results[k].trace.find("watch 1 global.main_dir"), std::string::npos) << results[k].trace;
    }
    fs::remove_all(folder);
}

// Every key of the settings file out of what it can take: each is held to a value it can take, which
// a line on standard error names.
TEST(OptionValuesRun, SettingsOutOfWhatTheyCanTakeAreHeldAndSaidOnceEach) {
    // Rows of one section must stay together, as a header is written only where the section
    // changes. The window_aspect row sets the aspect that the window_size message names. A held
    // value is not always the nearest end: joy4 at 32785 is one past the range and becomes 32778,
    // not 32784.
    const struct {
        const char* section;
        const char* key;
        const char* value;
        // The game's variable, which may be named unlike the key: antialiasing is read back as aa,
        // and up as keycode_up.
        const char* global;
        const char* held;
        // The words expected after " is not ", or null where the value is acceptable and nothing
        // may be said.
        const char* says;
    } cases[] = {
        {"Joystick", "joy_pref", "99", "joy_pref", "11", "a whole number from -1 to 11; 11 is used"},
        {"Joystick", "joy1", "-99", "joy1", "32769",
         "a pad button (0 to 127, or 32769 to 32784); 32769 is used"},
        {"Joystick", "joy2", "1e308", "joy2", "32770",
         "a pad button (0 to 127, or 32769 to 32784); 32770 is used"},
        {"Joystick", "joy3", "99.5", "joy3", "32771",
         "a pad button (0 to 127, or 32769 to 32784); 32771 is used"},
        {"Joystick", "joy4", "32785", "joy4", "32778",
         "a pad button (0 to 127, or 32769 to 32784); 32778 is used"},
        {"Joystick", "deadzone", "-99", "deadzone", "0", "a number from 0 to 1; 0 is used"},
        {"Keyboard", "up", "1e308", "keycode_up", "255", "a key code from 2 to 255; 255 is used"},
        {"Video", "use_new_renderer", "99", "use_new_renderer", "1", "0 or 1; 1 is used"},
        {"Video", "vertex_buffer_method", "99", "vertex_buffer_method", "2",
         "a whole number from 0 to 2; 2 is used"},
        {"Video", "alternate_sync", "-99", "alternate_sync", "0", "0 or 1; 0 is used"},
        {"Video", "antialiasing", "1e308", "aa", "3", "a whole number from 0 to 3; 3 is used"},
        {"Video_Display", "window_aspect", "0", "window_aspect", "0", nullptr},
        {"Video_Display", "window_size", "8", "window_size", "2",
         "a size of window aspect 0 (0 to 2); 2 is used"},
        {"Video_Display", "rotation", "99", "rotation", "90", "0, 90, 180 or 270; 90 is used"},
        {"Video_Filters", "brightness", "-99", "brightness", "15", "a number from 15 to 100; 15 is used"},
        {"Gameplay_Bullets", "bullet1_color", "inf", "bullet_color[0]", "0",
         "a whole number from 0 to 6; 0 is used"},
    };
    std::string settings;
    std::string script;
    const char* section = "";
    for (const auto& c : cases) {
        // Compares the text with the previous row's section, so the six Joystick rows share one
        // header.
        if (std::string(section) != c.section) settings += std::string("[") + c.section + "]\r\n";
        section = c.section;
        // The first row gives joy_pref="99" and a line end.
        settings += std::string(c.key) + "=\"" + c.value + "\"\r\n";
        script += std::string("2 watch global.") + c.global + "\n";
    }
    harness::RunOptions options;
    options.script = script;
    options.steps = 3;
    // All rows share one file and one run, so each message has to be told apart by its section and
    // key.
    options.saveFiles = {{game_runs::kConfigFile, settings}};
    const harness::RunResult run = harness::Run(options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The newline closes the value: without it, an expected 2 would also be found in 255.
        EXPECT_NE(run.trace.find(std::string("watch 2 global.") + c.global + " " + c.held + "\n"),
                  std::string::npos)
            << run.trace;
        // Stops before the value, which the program may write differently from the file: the next
        // test stores 0.000000 and is told of 0.
        const std::string line = std::string("config.ini: [") + c.section + "] " + c.key + " = ";
        // Must come before the last check, which appends says to a string and cannot do that with
        // null.
        if (c.says == nullptr) {
            EXPECT_EQ(harness::CountOf(run.output, line), 0u) << run.output;
            continue;
        }
        EXPECT_EQ(harness::CountOf(run.output, line), 1u) << run.output;
        // The search starts at this row's own line, so an earlier row's message cannot satisfy it.
        // If that line is absent, the start is npos and this check fails too.
        EXPECT_NE(run.output.find(std::string(" is not ") + c.says + "\n", run.output.find(line)),
                  std::string::npos)
            << run.output;
    }
}

// Key bindings that read as no key (a number 0, a text that is no number, a line cut short) are
// the defaults, each said once, and the keys take the game from boot through the menus to stage 1,
// this start and the next.
TEST(OptionValuesRun, KeyBindingsThatReadAsNoKeyAreTheDefaultsAndTheMenusTakeTheKeys) {
    const game_runs::RunScript start = game_runs::StartRun({});
    harness::RunOptions options;
    // The watches are added to the key presses that StartRun scripted, so the same run shows both
    // the held keys and the way to stage 1.
    options.script = start.script + "2 watch global.keycode_left\n2 watch global.keycode_button1\n" +
                     "2 watch global.keycode_down\n";
    options.steps = start.at(2);
    // The value of down opens a quote that its line never closes. All three forms are reported as
    // 0.
    options.saveFiles = {
        {game_runs::kConfigFile, "[Keyboard]\r\nleft=\"0.000000\"\r\nbutton1=\"abc\"\r\ndown=\"\r\n"}};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the first start" : "the next start");
        const harness::RunResult result = harness::Run(options);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        // Expected at both starts, so the settings file left by the first run must still hold
        // bindings that read as no key.
        for (const char* said : {"[Keyboard] left = 0 is not a key code from 2 to 255; 37 is used\n",
                                 "[Keyboard] button1 = 0 is not a key code from 2 to 255; 90 is used\n",
                                 "[Keyboard] down = 0 is not a key code from 2 to 255; 40 is used\n"})
            EXPECT_EQ(harness::CountOf(result.output, std::string("config.ini: ") + said), 1u)
                << result.output;
        for (const char* held : {"keycode_left 37\n", "keycode_button1 90\n", "keycode_down 40\n"})
            EXPECT_NE(result.trace.find(std::string("watch 2 global.") + held), std::string::npos)
                << result.trace;
        // Reaching stage 1 at the expected step shows that the default keys really work in the
        // menus, beyond being stored in the variables.
        EXPECT_NE(result.trace.find("room " + std::to_string(start.begins) + " rm_stage1\n"),
                  std::string::npos)
            << result.trace;
        // Hands the files this run left behind to the next start, in place of the ones written
        // above.
        options.saveFiles = result.savedFiles;
    }
}

// A play script saved with a byte-order mark at its start runs as the same script without it.
TEST(OptionValuesRun, APlayScriptThatStartsWithAByteOrderMarkIsTaken) {
    harness::RunOptions options;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: joined, the 1 of the step number would become part of \xBF.
    options.script =
        "\xEF\xBB\xBF"
        "1 watch global.main_dir\n";
    options.steps = 2;
    const harness::RunResult run = harness::Run(options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The watch stands on the very line the mark begins, so its trace shows that this line was
    // understood.
    EXPECT_NE(run.trace.find("watch 1 global.main_dir"), std::string::npos) << run.trace << run.output;
}

}  // namespace
