#pragma once
// What the stage play tests share: a run of the real program from a play script in a small window
// (so that the drawn run stays quick), and the lines of its trace about a stage's own objects. The
// drawn run, with the GL driver's shader cache off, compiles no program variant after its first
// frame.

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"

namespace game_runs {

// `saveFiles`: more files placed in the save area (a progress file, say).
inline harness::RunResult PlaySmall(const std::string& script, long long steps, bool drawn,
                                    std::vector<std::pair<std::string, std::string>> saveFiles = {}) {
    harness::RunOptions options;
    options.drawn = drawn;
    options.ownProgramFolder = true;
    options.steps = steps;
    options.script = script;
    options.saveFiles = std::move(saveFiles);
    options.timeLimit = harness::kLongPlayLimit;
    options.saveFiles.push_back({kConfigFile, kSmallWindow});
    // The watch library cannot be preloaded before the sanitizer's runtime.
    if (drawn && !test_paths::kAddressSanitizer)
        options.environment = {std::string("LD_PRELOAD=") + SHADER_WATCH_PATH,
                               "MESA_SHADER_CACHE_DISABLE=true"};
    harness::RunResult result = harness::Run(options);
    EXPECT_EQ(result.output.find("shader watch: compiled after the first frame"), std::string::npos)
        << result.output;
    return result;
}

// A stage play runs this many steps past the step where the next room is expected to begin, and
// keeps its trace only up to that room's start (UpToRoom): a boss that falls a few steps sooner or
// later moves the kept trace's last step, not the run's end.
inline constexpr long long kStepsPastTheRoom = 300;

// The trace's lines up to the step that enters `room` after `from` was entered, that step's own
// lines included; "" when the run never enters it.
inline std::string UpToRoom(const std::string& trace, const std::string& from, const std::string& room) {
    std::istringstream in(trace);
    std::string line, kept;
    bool entered = false;
    long long at = -1;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what, name;
        long long step = 0;
        words >> what >> step >> name;
        if (at >= 0 && step > at) return kept;
        kept += line + "\n";
        if (what != "room") continue;
        if (entered && name == room && at < 0) at = step;
        entered = entered || name == from;
    }
    return at >= 0 ? kept : "";
}

// From the trace's line that enters `room` on (the whole trace when `room` is empty): the rooms,
// watches, errors, the play state's digests and the end, and the comings and goings of the objects
// whose names start with one of the prefixes.
inline std::string StageLines(const std::string& trace, std::initializer_list<const char*> prefixes,
                              const std::string& room = "") {
    size_t from = 0;
    if (!room.empty()) {
        const size_t at = trace.find(" " + room + "\n");
        if (at == std::string::npos) return "";
        from = trace.rfind('\n', at) + 1;
    }
    std::istringstream in(trace.substr(from));
    std::string line, kept;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what, step, name;
        words >> what >> step >> name;
        bool keep = what == "room" || what == "end" || what == "watch" || what == "error";
        if (what == "create" || what == "destroy")
            for (const char* prefix : prefixes) keep = keep || name.rfind(prefix, 0) == 0;
        if (what == "digest") kept += harness::KeptDigest(line) + "\n";
        if (keep) kept += line + "\n";
    }
    return kept;
}

// The comings and goings ("create name", "destroy name") of the objects whose names start with one
// of the prefixes, in order.
inline std::vector<std::string> Comings(const std::string& trace,
                                        std::initializer_list<const char*> prefixes) {
    std::vector<std::string> events;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what, step, name;
        words >> what >> step >> name;
        if (what != "create" && what != "destroy") continue;
        for (const char* prefix : prefixes)
            if (name.rfind(prefix, 0) == 0) {
                events.push_back(what + " " + name);
                break;
            }
    }
    return events;
}

// The lines of `text` that start with `kind` ("error ", "room "...).
inline std::vector<std::string> LinesStartingWith(const std::string& text, const char* kind) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(kind, 0) == 0) lines.push_back(line);
    return lines;
}

}  // namespace game_runs
