#include "engine/runner/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/random_generator.h"
#include "engine/run/main_loop.h"
#include "engine/runner/command_line.h"
#include "engine/runner/game_descriptor.h"
#include "engine/runner/game_loader.h"
#include "engine/runner/runner_paths.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"

namespace {

GameProject OnePackageGame() {
    GameProject p;
    p.header.projectName = "StartupTest";
    ExtensionPackage package;
    package.name = package.tag = "nsfs";
    p.extensions.push_back(package);
    return p;
}

GameDescriptor DescriptorOf(const std::vector<uint8_t>& bytes) {
    static NameRecord none[] = {{nullptr, 0}};
    return GameDescriptor{bytes.data(), uint32_t(bytes.size()), 0, 0, 0, none, none,
                          nullptr,      &g_compiledCallStack};
}

TEST(Startup, PrepareGameSeedsBeforeLoadingAndThePackageTakesOneDraw) {
    const std::vector<uint8_t> bytes = PackGame(OnePackageGame());
    const GameDescriptor descriptor = DescriptorOf(bytes);
    RunnerLoadGame(descriptor);
    Random_Seed(12345);
    ASSERT_TRUE(PrepareGame());
    const uint32_t next = Random_Next();
    Random_Seed(kRandomGameSeed);
    Random_Int(999);
    EXPECT_EQ(next, Random_Next());
    EXPECT_EQ(run_state, 1);
    run_state = 0;
    GameData_Unload();
}

TEST(Startup, OptionsIniIsReadFromBesideTheExecutable) {
    std::string exe = ExecutablePath_Get();
    const std::string ini = exe.substr(0, exe.rfind('/') + 1) + "options.ini";
    FILE* file = std::fopen(ini.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("[DEFAULT]\nOrientPortrait=True\nOrientLandscape=0\nDebug=1\n", file);
    std::fclose(file);
    ParseCommandLine("");
    Orientation_Settings() = OrientationSettings{};
    Orientation_Settings().landscapeFlipped = false;
    const std::vector<uint8_t> bytes = PackGame(OnePackageGame());
    RunnerLoadGame(DescriptorOf(bytes));
    std::remove(ini.c_str());
    EXPECT_TRUE(CommandLine_Options().debugMode);
    EXPECT_TRUE(Orientation_Settings().portrait);
    EXPECT_FALSE(Orientation_Settings().landscape);
    EXPECT_FALSE(Orientation_Settings().landscapeFlipped);  // absent key: unchanged
    EXPECT_STREQ(GameFilePath_Get(), ExecutablePath_Get());
    GameData_Unload();
    CommandLine_Options().debugMode = false;
}

}  // namespace
