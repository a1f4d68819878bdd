#pragma once
// Where the unit tests find the build's programs, libraries and files and the source tree's
// fixtures, and what kind of build it is. The paths are compiled into one source of their own
// (test_paths.cpp, given them by the build), so that no other object of the tests holds the
// checkout's folder and the compiler cache serves those in any checkout. The build includes this
// header in every source of the unit tests.

namespace test_paths {
extern const char* const kGameForm;
extern const char* const kFixtures;
extern const char* const kFuzzCorpus;
extern const char* const kExtensions;
extern const char* const kSteamFakeClient;
extern const char* const kSteamFakeClientPartial;
extern const char* const kNsfsLibrary;
extern const char* const kSkyward;
extern const char* const kHarnessGame;
extern const char* const kShaderWatch;
extern const char* const kPvalpLibrary;
extern const char* const kFenceWatch;
extern const char* const kRenameRefusal;
extern const char* const kClockStep;
extern const char* const kMusic;
extern const char* const kXWindowTool;
// Whether this build's programs and libraries are the address sanitizer's. The other test sources
// ask this at run time: a sanitizer build may link the plain build's objects of them.
extern const bool kAddressSanitizer;
}  // namespace test_paths

#define GAME_FORM_PATH (test_paths::kGameForm)
#define TEST_FIXTURES_DIR (test_paths::kFixtures)
#define TEST_FUZZ_CORPUS_DIR (test_paths::kFuzzCorpus)
#define TEST_EXTENSION_DIR (test_paths::kExtensions)
#define STEAM_FAKE_CLIENT_PATH (test_paths::kSteamFakeClient)
#define STEAM_FAKE_CLIENT_PARTIAL_PATH (test_paths::kSteamFakeClientPartial)
#define NSFS_LIBRARY_PATH (test_paths::kNsfsLibrary)
#define SKYWARD_PATH (test_paths::kSkyward)
#define HARNESS_GAME_PATH (test_paths::kHarnessGame)
#define SHADER_WATCH_PATH (test_paths::kShaderWatch)
#define PVALP_LIBRARY_PATH (test_paths::kPvalpLibrary)
#define FENCE_WATCH_PATH (test_paths::kFenceWatch)
#define RENAME_REFUSAL_PATH (test_paths::kRenameRefusal)
#define CLOCK_STEP_PATH (test_paths::kClockStep)
#define MUSIC_DIR (test_paths::kMusic)
#define X_WINDOW_TOOL_PATH (test_paths::kXWindowTool)
