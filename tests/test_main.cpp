// Test entry: headless video and silent audio unless the caller chose otherwise.
#include <AL/alut.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/sound/sound_hardware.h"

// Leaks inside the system's software OpenGL driver are not ours to mend; the leak checker of the
// sanitizer build skips them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libgallium\n";
}

// The sanitizer's tracking of dynamically allocated thread-local storage goes wrong once libraries
// with such storage have been loaded and unloaded (drivers, extension libraries), and the leak
// checker then crashes at exit; static thread-local storage is still scanned.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// Repeats every failure after the run, with its messages, so that a failing test is named at the
// end of the output, below whatever the code under test printed while it ran.
class FailureSummary : public testing::EmptyTestEventListener {
    void OnTestProgramEnd(const testing::UnitTest& unit) override {
        if (unit.failed_test_count() == 0) return;
        std::printf("\nFailed tests:\n");
        for (int s = 0; s < unit.total_test_suite_count(); ++s) {
            const testing::TestSuite& suite = *unit.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count(); ++t) {
                const testing::TestInfo& test = *suite.GetTestInfo(t);
                if (!test.should_run() || !test.result()->Failed()) continue;
                std::printf("[  FAILED  ] %s.%s\n", suite.name(), test.name());
                const testing::TestResult& result = *test.result();
                for (int p = 0; p < result.total_part_count(); ++p) {
                    const testing::TestPartResult& part = result.GetTestPartResult(p);
                    if (!part.failed()) continue;
                    std::printf("%s:%d\n%s\n", part.file_name() ? part.file_name() : "?", part.line_number(),
                                part.message());
                }
            }
        }
        std::fflush(stdout);
    }
};

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Windows made by other tests never have focus; pads and joysticks must report anyway.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 0);
    testing::InitGoogleTest(&argc, argv);
    // The software GL driver and the EGL library that loads it stay mapped until the process ends,
    // even once the last window that used them is closed: what they leak is then reported with
    // their names, which the suppressions above match, instead of as an unknown module.
    for (const char* library : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0"})
        dlopen(library, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    // A forked child of a process whose graphics driver and audio threads run can hang in their
    // exit handlers: every death test runs in a fresh process instead.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::UnitTest::GetInstance()->listeners().Append(new FailureSummary);
    const int result = RUN_ALL_TESTS();
    // Threads of the audio library and of device hot-plugging end before the process does, so the
    // sanitizer build's leak checker does not stop the process while they are exiting.
    sound_quit();
    alutExit();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC);
    return result;
}
