// The paths of test_paths.h, as the build gives them (PATH_OF_<name> below).
#include "tests/test_paths.h"

namespace test_paths {
// A const at namespace scope is local to its source unless already declared extern, so without the
// header above the other tests would not link. Literals also make these ready before
// art_gen_test.cpp builds its static paths from them.
const char* const kGameForm = PATH_OF_GAME_FORM;
// The art tests climb two folders from here to reach data/rooms, so a trailing slash would cost
// them one level.
const char* const kFixtures = PATH_OF_FIXTURES;
const char* const kFuzzCorpus = PATH_OF_FUZZ_CORPUS;
const char* const kExtensions = PATH_OF_EXTENSIONS;
const char* const kSteamFakeClient = PATH_OF_STEAM_FAKE_CLIENT;
const char* const kSteamFakeClientPartial = PATH_OF_STEAM_FAKE_CLIENT_PARTIAL;
const char* const kNsfsLibrary = PATH_OF_NSFS_LIBRARY;
const char* const kSkyward = PATH_OF_SKYWARD;
const char* const kHarnessGame = PATH_OF_HARNESS_GAME;
const char* const kShaderWatch = PATH_OF_SHADER_WATCH;
const char* const kPvalpLibrary = PATH_OF_PVALP_LIBRARY;
const char* const kFenceWatch = PATH_OF_FENCE_WATCH;
const char* const kRenameRefusal = PATH_OF_RENAME_REFUSAL;
const char* const kClockStep = PATH_OF_CLOCK_STEP;
const char* const kMusic = PATH_OF_MUSIC;
const char* const kXWindowTool = PATH_OF_X_WINDOW_TOOL;
#if defined(__SANITIZE_ADDRESS__)
// Set by the flags this very source is compiled with, so a sanitizer build must compile it afresh.
const bool kAddressSanitizer = true;
#else
const bool kAddressSanitizer = false;
#endif
}  // namespace test_paths
