// Saving the running game and loading it back: what comes back, and what a damaged, foreign or
// unsavable game leaves alone.
#include "engine/run/game_save.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/random_generator.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/consoles.h"
#include "engine/data/game_header.h"
#include "engine/event/game_values.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/particle/particle_system.h"
#include "engine/room/camera.h"
#include "engine/room/instance_create.h"
#include "engine/room/layer_instances.h"
#include "engine/room/layer_model.h"
#include "engine/room/room_life.h"
#include "engine/room/room_table.h"
#include "engine/run/frame_step.h"
#include "engine/run/game_save_format.h"
#include "engine/variable/global_variables.h"
#include "tests/engine/io/save_area_fixture.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {

class GameSaveTest : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        buffer_table_reset();
        project_.header.gameId = 4242;
        project_.instanceVariables = {"hp", "tag"};
        object("obj_a");
        object("obj_b");
        room("rm_a");
        room("rm_b");
        place(0, 0, 10, 20);
        place(0, 1, 50, 60);
        Load();
        a_ = InstanceStore::find(100000);
        b_ = InstanceStore::find(100001);
        ASSERT_NE(a_, nullptr);
        ASSERT_NE(b_, nullptr);
    }
    void TearDown() override {
        buffer_table_reset();
        RoomFlowTest::TearDown();
    }
    // The state a load must restore and a refused load must leave alone.
    std::string Snapshot() const {
        std::string s =
            std::to_string(room_current_index()) + " score " + std::to_string(game_values().score);
        for (CInstance* i : active()) {
            s += " | " + std::to_string(i->id) + " " + std::to_string(i->object_index) + " @" +
                 std::to_string(i->x()) + "," + std::to_string(i->y()) + " v" + std::to_string(i->speed()) +
                 " a" + std::to_string(i->get_alarm(3)) + " p" + std::to_string(i->path_position()) + " hp" +
                 std::to_string(i->get_slot(0)->real);
            if (const char* t = value_get_text(i->get_slot(1))) s += std::string(" ") + t;
            s += InstanceStore::find(i->id) == i ? " mapped" : " unmapped";
        }
        s += " next id " + std::to_string(Room_LastInstanceId());
        return s;
    }
    // The current room's layers and their elements, saved fields only (ids of layers, not elements).
    static std::string Describe() {
        std::string s;
        for (const CRoomLayer* l = Run_Room->layers.first; l != nullptr; l = l->next) {
            s += "layer " + std::to_string(l->id) + " " + l->name + " d" + std::to_string(l->depth) + " h" +
                 std::to_string(l->hspeed) + ":";
            // By kind, as a load puts each kind back in a group of its own.
            for (const int32_t kind : {kLayerBackground, kLayerTilemap, kLayerSprite, kLayerTile})
                for (const CLayerElement* e = l->first; e != nullptr; e = e->next) {
                    if (e->kind != kind) continue;
                    s += " kind" + std::to_string(e->kind);
                    if (e->kind == kLayerSprite) {
                        const auto& p = static_cast<const CSpriteElement&>(*e);
                        s += " sprite" + std::to_string(p.sprite) + " x" + std::to_string(p.x);
                    } else if (e->kind == kLayerTilemap) {
                        const auto& m = static_cast<const CTilemapElement&>(*e);
                        s += " " + m.name + " " + std::to_string(m.width) + "x" + std::to_string(m.height) +
                             " mask" + std::to_string(m.mask);
                        for (uint32_t c : m.cells) s += " " + std::to_string(c);
                    } else if (e->kind == kLayerBackground) {
                        const auto& b = static_cast<const CBackgroundElement&>(*e);
                        s += " sprite" + std::to_string(b.data->sprite) + " alpha" +
                             std::to_string(b.data->alpha);
                    } else if (e->kind == kLayerTile) {
                        s += " left" + std::to_string(static_cast<const CTileElement&>(*e).left);
                    }
                }
            s += "\n";
        }
        return s;
    }
    int32_t SaveToBuffer() {
        const int32_t buffer = buffer_new(1024, BUFFER_GROW, 1);
        EXPECT_TRUE(game_save_buffer(buffer));
        return buffer;
    }
    CInstance* a_ = nullptr;
    CInstance* b_ = nullptr;
};

TEST_F(GameSaveTest, LoadRestoresInstancesVariablesAlarmsPathsRoomAndRandomState) {
    a_->x() = 33;
    a_->keep_speed(4);
    a_->set_alarm(3, 7);
    a_->path_place_to_change().position = 0.5f;
    *a_->get_slot(0) = ScriptValue(42.0);
    *b_->get_slot(1) = ScriptValue("bee");
    game_values().score = 1200;
    const int32_t buffer = SaveToBuffer();
    const std::string saved = Snapshot();
    const uint32_t draw_after_save = Random_Next();

    // The game goes on: things move, one instance goes, another comes, the score changes.
    a_->x() = 99;
    a_->set_alarm(3, -1);
    *a_->get_slot(0) = ScriptValue(1.0);
    Run_Room->remove_instance(b_);
    Run_Room->create_instance(5, 5, 1);
    game_values().score = 0;
    ASSERT_NE(Snapshot(), saved);

    game_load_buffer(buffer);
    EXPECT_NE(Snapshot(), saved);  // nothing changes before the next step begins
    ASSERT_TRUE(game_load_apply_queued());
    EXPECT_EQ(Snapshot(), saved);
    EXPECT_EQ(Random_Next(), draw_after_save);
    // The loaded instances are on their objects' lists, and new ids follow the saved counter.
    CInstance* a = InstanceStore::find(100000);
    ASSERT_NE(a, nullptr);
    const InstancePlaces& own = InstanceStore::of_object(Object_Get(0));
    EXPECT_EQ(own.size(), 1u);
    EXPECT_EQ(own.empty() ? nullptr : own[0], a);
    EXPECT_EQ(Run_Room->create_instance(0, 0, 0)->id, 100002);
    EXPECT_FALSE(game_load_apply_queued());  // the queue is empty again
}

TEST_F(GameSaveTest, ALayerRoomKeepsItsLayersCamerasAndFlags) {
    GameHeader().layer_mode = true;
    Room_Get(room_current_index())->flags = Run_Room->flags = 0x5;
    CRoomLayer* front = room_create_layer(Run_Room, -10, "front");
    CRoomLayer* back = room_create_layer(Run_Room, 20, "back");
    front->hspeed = 1.5f;
    auto* sprite = new CSpriteElement;
    sprite->sprite = 3;
    sprite->x = 40;
    sprite->image_index = 2;
    layer_insert_element(Run_Room, front, sprite, true);
    auto* map = new CTilemapElement;
    map->set_name("ground", true);
    map->width = 2;
    map->height = 1;
    map->cells = {7, 0x10000004};
    map->mask = 0xFF;
    layer_insert_element(Run_Room, back, map, true);
    auto* background = new CBackgroundElement;
    background->data = std::make_unique<BackgroundElementData>();
    background->data->sprite = 1;
    background->data->alpha = 0.5f;
    layer_insert_element(Run_Room, back, background, true);
    auto* tile = new CTileElement;
    tile->left = 16;
    layer_insert_element(Run_Room, back, tile, true);
    layer_attach_instance(Run_Room, back, a_);
    layer_attach_instance(Run_Room, front, b_);
    const int32_t system = part_system_create_direct(front->id, true);
    camera_manager_reset();
    CCamera* camera = camera_create_view(10, 20, 240, 320, 0, -1, 1, 2, 3, 4);
    camera->update_script = 5;
    const int32_t camera_id = camera->id, back_id = back->id, front_id = front->id;
    float view_proj[16];
    std::memcpy(view_proj, camera->view_proj, sizeof view_proj);
    const std::string layers_saved = Describe();

    const int32_t buffer = SaveToBuffer();
    room_destroy_layer(Run_Room, front->id);
    camera_manager_reset();
    Run_Room->flags = 0;
    game_load_buffer(buffer);
    ASSERT_TRUE(game_load_apply_queued());

    EXPECT_EQ(Run_Room->flags, 0x5u);
    EXPECT_EQ(Describe(), layers_saved);
    // The instances are back on their layers.
    for (const auto& [id, layer] : {std::pair{100000, back_id}, std::pair{100001, front_id}}) {
        const CInstance* i = InstanceStore::find(id);
        ASSERT_NE(i, nullptr);
        EXPECT_TRUE(i->on_layer);
        EXPECT_EQ(i->layer_id(), layer);
        EXPECT_EQ(room_find_instance_layer_id(Run_Room, id), layer);
    }
    // Particle systems are not saved, but those alive come back onto their layers.
    CRoomLayer* shown_on = nullptr;
    ASSERT_NE(room_find_element(Run_Room, ParticleSystem_Get(system)->element_id, &shown_on), nullptr);
    EXPECT_EQ(shown_on->id, front_id);
    Particle_Init();
    ASSERT_EQ(camera_manager_count(), 1);
    const CCamera* loaded = camera_manager_get(camera_id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->x, 10);
    EXPECT_EQ(loaded->height, 320);
    EXPECT_EQ(loaded->border_y, 4);
    EXPECT_EQ(loaded->update_script, 5);
    EXPECT_EQ(std::memcmp(loaded->view_proj, view_proj, sizeof view_proj), 0);
    camera_manager_reset();
    GameHeader().layer_mode = false;
}

TEST_F(GameSaveTest, TheFrameStepAppliesAQueuedLoadBeforeItsPasses) {
    a_->hspeed() = 2;
    a_->keep_speed(2);
    const int32_t buffer = SaveToBuffer();
    a_->x() = 70;
    game_load_buffer(buffer);
    DoAStep();
    // Loaded first (x back at 10), then one step of motion ran on the loaded state.
    CInstance* a = InstanceStore::find(100000);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x(), 12);
}

// A save taken between a destruction and the purge holds the destroyed instance; loading it back
// leaves that instance for the next purge, which takes it off the room.
TEST_F(GameSaveTest, AnInstanceDestroyedBeforeTheSaveIsPurgedAfterTheLoad) {
    destroy_instance(b_);
    const int32_t buffer = SaveToBuffer();
    DoAStep();
    ASSERT_EQ(active().size(), 1u);
    game_load_buffer(buffer);
    DoAStep();
    const std::vector<CInstance*> left = active();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->id, 100000);
    EXPECT_EQ(InstanceStore::find(100001), nullptr);
}

TEST_F(GameSaveTest, DamagedOrForeignDataIsRefusedWithoutTouchingTheGame) {
    const int32_t good = SaveToBuffer();
    const IBuffer* source = buffer_get(good);
    const int32_t size = source->m_position;
    const std::string before = Snapshot();
    const uint32_t* words = Random_State();
    const uint32_t first_word = words[0];

    struct Case {
        const char* what;
        int32_t length;  // bytes kept
        int32_t offset;  // -1: no poke
        int32_t value;
    } const cases[] = {
        {"another tag", size, 0, 850},       {"another game", size, 4, 1}, {"cut short", size / 2, -1, 0},
        {"one byte short", size - 1, -1, 0}, {"header only", 24, -1, 0},   {"empty", 0, -1, 0},
    };
    for (const Case& c : cases) {
        const int32_t copy = buffer_new(c.length > 0 ? c.length : 1, BUFFER_FIXED, 1);
        IBuffer* b = buffer_get(copy);
        std::memcpy(b->m_data, source->m_data, size_t(c.length));
        if (c.length == 0) b->Resize(0);
        if (c.offset >= 0) std::memcpy(b->m_data + c.offset, &c.value, 4);
        game_load_buffer(copy);
        EXPECT_FALSE(game_load_apply_queued()) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
        EXPECT_EQ(Random_State()[0], first_word) << c.what;
        buffer_free(copy);
    }
}

TEST_F(GameSaveTest, EveryCountIsCheckedAgainstTheBytesLeft) {
    // Each word of the save in turn made huge: the reader refuses it or reads it as a value, but
    // never believes a count the data cannot hold.
    const int32_t good = SaveToBuffer();
    const IBuffer* source = buffer_get(good);
    const int32_t size = source->m_position;
    IBuffer copy(size, BUFFER_FIXED, 1);
    int refused = 0;
    for (int32_t offset = 0; offset + 4 <= size; offset += 4) {
        std::memcpy(copy.m_data, source->m_data, size_t(size));
        const int32_t huge = 0x7FFFFFF0;
        std::memcpy(copy.m_data + offset, &huge, 4);
        copy.Seek(0, 0);
        refused += GameSave_Read(&copy) == nullptr;
    }
    EXPECT_GT(refused, 0);
}

// The kept hostile saved game: a tile map whose width and height make a cell count whose byte
// count passes 64 bits. Its load fails with a message, and the game goes on and loads a good save.
TEST_F(GameSaveTest, AHostileSavedGameFailsItsLoadAndTheGameGoesOn) {
    ScratchSaveArea area("game_hostile");
    std::ifstream in(std::string(TEST_FUZZ_CORPUS_DIR) + "/game_save/tilemap-cells-overflow",
                     std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8u) << "the kept hostile saved game could not be read";
    // It carries this game's id, so that the reader goes on to the room's layers.
    const int32_t id = GameHeader().game_id;
    std::memcpy(&bytes[4], &id, 4);
    ScratchSaveArea::write_file(area.save + "/hostile.sav", bytes);
    a_->x() = 5;
    const int32_t good = SaveToBuffer();
    const std::string before = Snapshot();

    std::string log;
    DebugConsole.CaptureInto(&log);
    game_load_file("hostile.sav");
    const bool applied = game_load_apply_queued();
    DebugConsole.CaptureInto(nullptr);
    EXPECT_FALSE(applied);
    EXPECT_NE(log.find("WARNING: Game load failed, the saved game is damaged"), std::string::npos) << log;
    EXPECT_EQ(Snapshot(), before);

    DoAStep();
    a_->x() = 80;
    game_load_buffer(good);
    ASSERT_TRUE(game_load_apply_queued());
    EXPECT_EQ(InstanceStore::find(100000)->x(), 5);
}

// A wrapping buffer is read as its bytes only: a save cut short in one is refused as in a fixed
// buffer, never completed from its start (where counts could be read again and again).
TEST_F(GameSaveTest, AWrappingBufferIsReadAsItsBytesOnly) {
    const int32_t good = SaveToBuffer();
    const IBuffer* source = buffer_get(good);
    const int32_t size = source->m_position - 4;  // without the random seed's word
    const std::string before = Snapshot();
    const uint32_t first_word = Random_State()[0];
    const int32_t wrap = buffer_new(size, BUFFER_WRAP, 1);
    std::memcpy(buffer_get(wrap)->m_data, source->m_data, size_t(size));
    game_load_buffer(wrap);
    EXPECT_FALSE(game_load_apply_queued());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Random_State()[0], first_word);
}

TEST_F(GameSaveTest, APhysicsRoomIsNotSavedAndNothingIsWritten) {
    ScratchSaveArea area("game_save");
    Run_Room->physics = true;
    const int32_t buffer = buffer_new(16, BUFFER_GROW, 1);
    EXPECT_FALSE(game_save_buffer(buffer));
    EXPECT_EQ(buffer_get(buffer)->m_position, 0);
    EXPECT_FALSE(game_save_file("slot.sav"));
    EXPECT_FALSE(std::filesystem::exists(area.save + "/slot.sav"));
    Run_Room->physics = false;
    EXPECT_TRUE(game_save_file("slot.sav"));
    EXPECT_TRUE(std::filesystem::exists(area.save + "/slot.sav"));
}

TEST_F(GameSaveTest, FilesLoadOnceAQueueAndTheFirstOfTwoWins) {
    ScratchSaveArea area("game_load");
    a_->x() = 1;
    ASSERT_TRUE(game_save_file("one.sav"));
    a_->x() = 2;
    ASSERT_TRUE(game_save_file("two.sav"));
    a_->x() = 3;
    std::string log;
    DebugConsole.CaptureInto(&log);
    game_load_file("one.sav");
    game_load_file("two.sav");
    game_load_file("missing.sav");
    DebugConsole.CaptureInto(nullptr);
    EXPECT_NE(log.find("WARNING: Load game being ignored due to load game already queued\n"),
              std::string::npos);
    EXPECT_NE(log.find("WARNING: Game load failed, "), std::string::npos);
    ASSERT_TRUE(game_load_apply_queued());
    EXPECT_EQ(InstanceStore::find(100000)->x(), 1);
    EXPECT_EQ(buffer_table_length() > 0 ? buffer_get(buffer_table_length() - 1) : nullptr, nullptr);
}

}  // namespace
