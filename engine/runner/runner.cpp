#include "engine/runner/runner.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_object.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/background/background_table.h"
#include "engine/base/game_change.h"
#include "engine/code/consoles.h"
#include "engine/code/constants.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/code/variable_names.h"
#include "engine/debug/debugger_link.h"
#include "engine/debug/frame_profiler.h"
#include "engine/event/game_run.h"
#include "engine/font/font_table.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/shader_chunk.h"
#include "engine/graphics/vertex_format.h"
#include "engine/harness/play_harness.h"
#include "engine/io/file_builtins.h"
#include "engine/io/highscore_table.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/load_save.h"
#include "engine/motion/motion_grid.h"
#include "engine/networking/network_table.h"
#include "engine/object/object_table.h"
#include "engine/object/spatial_index.h"
#include "engine/particle/particle_system.h"
#include "engine/room/room_table.h"
#include "engine/run/main_loop.h"
#include "engine/runner/command_line_parse.h"
#include "engine/runner/game_loader.h"
#include "engine/runner/graphics_start.h"
#include "engine/runner/runner_state.h"
#include "engine/runner/startup.h"
#include "engine/runner/usage.h"
#include "engine/script/script_table.h"
#include "engine/sound/sound_hardware.h"
#include "engine/sound/sound_legacy.h"
#include "engine/sprite/sprite_table.h"
#include "engine/steam/steam_binding.h"
#include "engine/support/out_of_memory.h"
#include "engine/support/runner_paths.h"
#include "engine/timeline/timeline_table.h"
#include "platform/dialog/dialog_window.h"
#include "platform/window/game_window.h"
#include "platform/window/process_messages.h"

namespace {

void crash_handler(int) {
    static const char kText[] = "Exception detected during the unit tests!\n";
    (void)!write(STDOUT_FILENO, kText, sizeof kText - 1);
    _exit(1);
}

void install_headless_handlers() {
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, crash_handler);
    out_of_memory_set_headless(true);
}

// SIGTERM, SIGINT and SIGHUP (a closed terminal): the run loop ends the game in order (end of game, open
// files written, the shut-down). A start-up that does not reach the run loop within kStopGraceSeconds, or a
// second signal, ends the process at once: the save files are written by rename, so none is torn, and the
// temporary file of a write in progress is removed. The game's end, from the run loop's last step to the
// exit, has as long, signal or none: a library's thread that never lets go (OpenAL's device without sound
// mixes without end once the wall clock steps back) cannot hold the process. The deadline is alarm's,
// which counts on the monotonic clock, whatever the wall clock does.
constexpr unsigned kStopGraceSeconds = 5;
// Outside the record: read by the signal handler, which also writes the first.
volatile sig_atomic_t g_stopSignal = 0;
// Where the run is: starting up, in the run loop, or ending (from the loop's last step on).
enum RunPhase : int { kStartingUp = 0, kInRunLoop = 1, kEnding = 2 };
volatile sig_atomic_t g_runPhase = kStartingUp;

void forced_stop(int signal) {
    const char* part = SaveFile_PartBeingWritten();
    if (part[0] != '\0') unlink(part);
    if (signal == SIGALRM && g_stopSignal == 0 && g_runPhase == kEnding) {
        static const char kLate[] =
            "The game did not end within 5 s of its last step; the process ends now\n";
        static_assert(kStopGraceSeconds == 5, "the text names the deadline");
        (void)!write(STDERR_FILENO, kLate, sizeof kLate - 1);
        _exit(1);
    }
    static const char kText[] = "Stopped by a signal before the game could end in order\n";
    (void)!write(STDERR_FILENO, kText, sizeof kText - 1);
    _exit(128 + (signal == SIGALRM ? int(g_stopSignal) : signal));
}

void stop_handler(int signal) {
    if (g_stopSignal != 0) forced_stop(signal);
    g_stopSignal = signal;
    if (g_runPhase == kStartingUp) alarm(kStopGraceSeconds);
}

void install_stop_handlers() {
    struct sigaction action = {};
    action.sa_handler = stop_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Started with hang-ups ignored (nohup): they stay ignored.
    struct sigaction hang_up = {};
    if (sigaction(SIGHUP, nullptr, &hang_up) != 0 || hang_up.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &action, nullptr);
    // A write to a pipe whose reader has gone fails instead; the consoles then stop writing there.
    std::signal(SIGPIPE, SIG_IGN);
    action.sa_handler = forced_stop;
    sigaction(SIGALRM, &action, nullptr);
    // A modal dialog waiting for an answer ends as closed, and the game then ends in order. One
    // shown during the game's end waits for the player, not for the end's deadline.
    dialog_set_stop_query([] {
        if (g_runPhase == kEnding && g_stopSignal == 0) alarm(kStopGraceSeconds);
        return g_stopSignal != 0;
    });
}

// The run loop has begun: a stop now waits for the loop; a grace timer already running is kept.
void enter_run_loop() {
    g_runPhase = kInRunLoop;
    if (g_stopSignal != 0) game_running_set(0);
}

// The game's end begins: the process ends within kStopGraceSeconds, or sooner when a grace timer
// already running says so.
void begin_end() {
    g_runPhase = kEnding;
    const unsigned left = alarm(kStopGraceSeconds);
    if (left != 0 && left < kStopGraceSeconds) alarm(left);
}

// A start of the next game follows the end: its start-up has no deadline but a signal's.
void end_ended() {
    g_runPhase = kStartingUp;
    if (g_stopSignal == 0) alarm(0);
}

}  // namespace

std::string CommandLine_Join(int argc, char** argv) {
    std::string text;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) text += ' ';
        const std::string argument = argv[i] != nullptr ? argv[i] : "";
        bool quote = argument.empty();
        for (unsigned char c : argument)
            if (c <= ' ') quote = true;
        text += quote ? "\"" + argument + "\"" : argument;
    }
    return text;
}

const std::string& CommandLine_Text() {
    return g_runner.command_line;
}

void CommandLine_SetText(const std::string& text) {
    g_runner.command_line = text;
}

bool RestartWithGameChange() {
    CommandLineOptions& options = CommandLine_Options();
    GameChangeRequest& request = GameChange_Request();
    char line[4096];
    if (request.pending) {
        if (request.exit_text.empty()) {
            std::snprintf(line, sizeof line, "-game \"%s\"", request.path.c_str());
        } else {
            std::snprintf(line, sizeof line, "-game \"%s\" -exit \"%s\"", request.path.c_str(),
                          request.exit_text.c_str());
            std::printf("%s\n", line);
        }
        g_runner.command_line = line;
        SavePrefix_Set(request.save_prefix.c_str());
        request = GameChangeRequest{};
        return true;
    }
    if (!options.exit_path.empty()) {
        std::snprintf(line, sizeof line, "-game \"%s\"", options.exit_path.c_str());
        g_runner.command_line = line;
        options.exit_path.clear();
        SavePrefix_Set("");
        GameName_Set("");
        return true;
    }
    return false;
}

void ShutdownRunner() {
    debugger_link_stop();
    // The last report needs the function and code names, freed below.
    profiler_free();
    // Files the game left open keep what it wrote.
    file_io_shutdown();
    network_destroy_all();
    highscore_save_if_changed();
    Steam_Shutdown();
    constants_free();
    Function_Free();
    Room_Finish();
    Object_Finish();
    motion_grid_free_all();
    spatial_index_reset();
    Sprite_Finish();
    print_fps_summary();
    IO_End();
    Background_Finish();
    Script_Finish();
    Font_Finish();
    TimeLine_Finish();
    Particle_Init();
    GameData_Unload();
    Shader_Reset();  // the device programs go before the device
    vertex_formats_free_all();
    sound_free_all();
    // The back end opened by the sound preparation step closes with the legacy sounds.
    sound_quit();
    Graphics_Finish();
    std::fflush(stdout);
}

void Shutdown_FreeStrings() {
    RunnerPaths_Free();
    JS_ExceptionReset();
    JS_FreeObjects();
    Variable_NamesFree();
}

namespace {

void report_no_display(const char* program) {
    std::fprintf(stderr,
                 "%s: no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set): "
                 "run it with -headless, or with SDL_VIDEODRIVER=offscreen to draw without a display\n",
                 program);
}

// A start that failed says why on standard error, whatever the consoles print.
void report_failed_start(const char* program) {
    if (g_game_window.handle == nullptr && window_no_display())
        report_no_display(program);
    else if (g_game_window.handle == nullptr)
        std::fprintf(stderr, "%s: the game window could not be made: %s\n", program, window_last_error());
    else if (!display_device_exists())
        std::fprintf(stderr, "%s: the graphics could not be started (OpenGL 3.3 is needed)\n", program);
    else
        std::fprintf(stderr, "%s: the game could not be loaded\n", program);
}

}  // namespace

int runner_main(int argc, char** argv, const GameDescriptor& descriptor) {
    Console_GuardStandardStreams();
    const GameNames names = GameNames_Of(descriptor, argc > 0 ? argv[0] : nullptr);
    if (Usage_PrintIfAsked(argc, argv, names)) return 0;
    // Before the window layer, which then leaves these signals to us.
    install_stop_handlers();
    g_runner.command_line = CommandLine_Join(argc, argv);
    bool restart = false;
    // A play script or trace file that cannot be used ends the run before the game starts.
    bool refused = false;
    // A start-up that failed (no window, a game that cannot be loaded) ends the run with 1.
    bool failed = false;
    do {
        restart = false;
        // A "game.dat" beside the executable names the game file (the embedded data is used).
        std::string gameDat = ExecutablePath_Get();
        gameDat = gameDat.substr(0, gameDat.rfind('/') + 1) + "game.dat";
        if (FILE* file = std::fopen(gameDat.c_str(), "rb")) {
            std::fclose(file);
            GameFilePath_Set(gameDat.c_str());
        }
        ParseCommandLine(g_runner.command_line.c_str());
        const CommandLineOptions& options = CommandLine_Options();
        // Nothing could be shown: said in one line before anything starts.
        if (!options.headless && window_display_missing()) {
            report_no_display(names.program.c_str());
            failed = true;
            break;
        }
        if (options.headless) install_headless_handlers();
        Console_SetOutputFiles(options.output_file.c_str(), options.debug_output_file.c_str());
        Console_SetPrintSuppressed(options.headless);
        if (options.debug_output) {
            // From here on the verbose console behaves as a text console without the file flag.
            VerboseConsole.SetEnabled(true);
            VerboseConsole.SetFile(false);
        }
        if (const char* path = GameFilePath_Get()) {
            if (char* absolute = realpath(path, nullptr)) {
                GameFilePath_Set(absolute);
                std::free(absolute);
            }
        }
        if (!Startup_EarlyInit()) break;
        if (is_first_run() && !PlayHarness_Begin()) {
            refused = true;
            break;
        }
        if (StartupSequence(descriptor)) {
            enter_run_loop();
            while (game_running() == 1) {
                run_main_tick();
                ProcessMessages();
                if (g_stopSignal != 0) game_running_set(0);
            }
            begin_end();
            if (game_running() == 0) end_game();
        } else {
            report_failed_start(names.program.c_str());
            failed = true;
            begin_end();
        }
        ShutdownRunner();
        restart = !failed && g_stopSignal == 0 && RestartWithGameChange();
        Shutdown_FreeStrings();
        if (restart) run_release_freed_memory();
        FirstRun_End();
        if (restart) end_ended();
    } while (restart);
    const bool traced = PlayHarness_Finish();
    alarm(0);
    if (g_stopSignal != 0) return 128 + g_stopSignal;
    if (refused || failed || !traced) return 1;
    // 0, or the exit code of a fatal error that ended the game through the pending room code.
    return error_state().exit_code;
}
