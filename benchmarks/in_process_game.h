#pragma once
// A game started in the benchmark's own process from its embedded data, and its frames run
// unpaced.

#include <cstdlib>
#include <filesystem>

#include "engine/code/game_descriptor.h"
#include "engine/event/step_hooks.h"
#include "engine/run/main_loop.h"
#include "engine/runner/command_line_parse.h"
#include "engine/runner/startup.h"
#include "platform/window/game_window.h"
#include "platform/window/process_messages.h"

const GameDescriptor& GameDescriptor_Get();

inline void run_frames(int count);

// The game applies its video settings a few frames after it starts, through a reset of the display
// device (its window settles first): those frames run here, at most a second's worth, so that no
// scene's timed frames hold the reset.
inline void settle_display() {
    bool reset_asked = false;
    for (int frame = 0; frame < 60 && !(reset_asked && g_game_window.resize_countdown == 0); ++frame) {
        run_frames(1);
        reset_asked |= g_game_window.resize_countdown != 0;
    }
}

// Starts the game once, saving under a folder of the temporary directory, and settles its display;
// whether it started.
inline bool start_game_in_process(const char* save_folder) {
    static const bool ok = [save_folder] {
        const auto folder = std::filesystem::temp_directory_path() / save_folder;
        std::filesystem::create_directories(folder);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        ParseCommandLine("");
        if (!Startup_EarlyInit()) return false;
        StartupSequence(GameDescriptor_Get());
        settle_display();
        return true;
    }();
    return ok;
}

inline void run_frames(int count) {
    main_loop_pacing().sleep_enabled = false;
    for (int i = 0; i < count; ++i) {
        run_main_tick();
        ProcessMessages();
    }
}
