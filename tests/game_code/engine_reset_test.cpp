// engine_reset on the running game: every area's tables emptied, every device object released
// through the device, and the game able to start again on what is left.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/background/background_table.h"
#include "engine/code/function_table.h"
#include "engine/data/game_data_format.h"
#include "engine/font/font_table.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/texture_table.h"
#include "engine/object/object_table.h"
#include "engine/room/room.h"
#include "engine/room/room_table.h"
#include "engine/runner/engine_reset.h"
#include "engine/runner/game_loader.h"
#include "engine/runner/texture_chunk.h"
#include "engine/sound/sound_legacy.h"
#include "platform/gpu/gpu_device.h"
#include "platform/gpu/gpu_program.h"
#include "platform/window/game_window.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace engine_reset_test {
using namespace game_test;

namespace {

// What the game has loaded and made, by name: tables' sizes, then the device objects alive.
struct Tally {
    const char* name;
    int value;
};

std::vector<Tally> Loaded() {
    return {{"objects", Object_Count()},
            {"rooms", Room_Count()},
            {"sounds", sound_count()},
            {"functions", Function_Count()},
            {"fonts", Font_Count()},
            {"backgrounds", Background_Count()},
            {"textures", GR_Texture_Count()},
            {"data", GameData_Data() != nullptr},
            {"room in play", Run_Room != nullptr}};
}

std::vector<Tally> DeviceObjects() {
    const GpuObjectCounts& live = g_gpu_device.LiveObjects();
    return {{"device textures", live.textures},
            {"depth-stencil buffers", live.depth_stencils},
            {"vertex buffers", live.vertex_buffers},
            {"programs", gpu_program_live_count()}};
}

// For each texture page entry, the texture record whose texture it draws from (-1 none).
std::vector<int> PageTextures() {
    std::vector<int> records;
    for (uint32_t entry : TexturePage_Entries()) {
        int16_t id = -1;
        std::memcpy(&id, GameData_Data() + entry + gamedata::kPageEntryTextureAt, sizeof id);
        int found = -1;
        for (size_t k = 0; k < Texture_Records().size(); ++k)
            if (Texture_Records()[k].texture == id) found = int(k);
        records.push_back(found);
    }
    return records;
}

class EngineReset : public GameTest {};

TEST_F(EngineReset, AfterSomeStepsEveryTableIsEmptyAndEveryDeviceObjectReleased) {
    EnterRoom(int(AssetIndex("rm_menu")));
    Call("surface_create", {64.0, 64.0});
    RunFrames(20);
    const std::vector<Tally> loaded = Loaded();
    const std::vector<int> pages = PageTextures();
    // The game holds some of each, but for the kinds it has none of.
    const std::string none = "sounds fonts depth-stencil buffers";
    for (const std::vector<Tally>& counts : {loaded, DeviceObjects()})
        for (const Tally& count : counts)
            if (none.find(count.name) == std::string::npos) {
                EXPECT_GT(count.value, 0) << count.name;
            }

    engine_reset();

    for (const std::vector<Tally>& counts : {Loaded(), DeviceObjects()})
        for (const Tally& count : counts) EXPECT_EQ(count.value, 0) << count.name;
    EXPECT_FALSE(display_device_exists());
    EXPECT_EQ(g_game_window.handle, nullptr);

    // Started again, the game loads the same tables, its page entries draw from the same textures,
    // and it steps on.
    RestartGame();
    RunFrames(5);
    const std::vector<Tally> again = Loaded();
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(again[i].value, loaded[i].value) << loaded[i].name;
    EXPECT_EQ(PageTextures(), pages);
    EXPECT_NE(Run_Room, nullptr);
}

}  // namespace

}  // namespace engine_reset_test
}  // namespace
