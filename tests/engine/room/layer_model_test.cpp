// Layers of a room: order by depth, ids, merging dynamic layers, the layers a packed room
// carries (and the data that refuses the load), their copies into rooms in play, and instances
// on layers through creation, depth changes, activation and persistent rooms.

#include "engine/room/layer_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/frame_timer.h"
#include "engine/code/error_channel.h"
#include "engine/data/game_header.h"
#include "engine/room/instance_create.h"
#include "engine/room/instance_layer.h"
#include "engine/room/layer_data.h"
#include "engine/room/layer_instances.h"
#include "engine/room/layer_update.h"
#include "engine/room/room_life.h"
#include "engine/room/room_state.h"
#include "engine/runner/game_loader.h"
#include "engine/variable/builtin_variables.h"
#include "engine/variable/variable_access.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {

// Follows the links from the head of the list, so the result shows the order of the layers, lowest
// depth first, and not merely which layers exist.
std::vector<int32_t> LayerIds(CRoom& room) {
    std::vector<int32_t> ids;
    for (CRoomLayer* l = room.layers.first; l != nullptr; l = l->next) ids.push_back(l->id);
    return ids;
}

// A null layer gives an empty list, so a lookup that found nothing shows up as a mismatch in the
// comparison instead of crashing the test.
std::vector<int32_t> ElementIds(const CRoomLayer* layer) {
    std::vector<int32_t> ids;
    for (CLayerElement* e = layer != nullptr ? layer->first : nullptr; e != nullptr; e = e->next)
        ids.push_back(e->id);
    return ids;
}

// The layer id counters live in the global g_room.layers, not in the room. The fixture copies them
// before a test and puts them back after it, so ids handed out here do not shift those of later
// tests. room_ is built anew for each test.
class LayerModelTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = g_room.layers; }
    void TearDown() override { g_room.layers = saved_; }
    CRoom room_;
    LayerGlobals saved_;
};

TEST_F(LayerModelTest, LayersKeepDepthOrderAndTakeIdsAfterTheData) {
    // New ids count on from the highest id in the data: with the counter at 0 and the data ending
    // at 15, the first layer made gets 16 and the second 17, so a layer made at run time cannot
    // share an id with a packed one.
    g_room.layers.layer_id_counter = 0;
    g_room.layers.highest_data_layer_id = 15;
    CRoomLayer* a = room_create_layer(&room_, 10, "Back");
    CRoomLayer* b = room_create_layer(&room_, 10, nullptr);
    CRoomLayer* c = room_create_layer(&room_, -5, "front");
    EXPECT_EQ(a->id, 16);
    EXPECT_EQ(b->id, 17);
    EXPECT_EQ(LayerIds(room_), (std::vector<int32_t>{c->id, a->id, b->id}))
        << "equal depths keep insertion order";
    // Names match whatever their case: the layer was created as "Back" and is asked for as "BACK".
    EXPECT_EQ(room_find_layer_by_name(&room_, "BACK"), a);
    EXPECT_EQ(room_find_layer_by_name(&room_, ""), nullptr) << "unnamed layers are passed over";
    EXPECT_EQ(room_find_layer_by_id(&room_, 17), b);

    room_set_layer_depth(&room_, b, -5, false);  // lower: before the layers of its new depth
    EXPECT_EQ(LayerIds(room_), (std::vector<int32_t>{b->id, c->id, a->id}));
    room_set_layer_depth(&room_, b, 10, false);  // higher: after them
    EXPECT_EQ(LayerIds(room_), (std::vector<int32_t>{c->id, a->id, b->id}));
}

TEST_F(LayerModelTest, DynamicLayersMergeAndElementsAreFoundUntilDeleted) {
    CRoomLayer* d1 = room_create_dynamic_layer(&room_, 5);
    CRoomLayer* d2 = room_create_dynamic_layer(&room_, 8);
    // Element ids come from one sequence for all layers: the two elements go to different layers
    // and still get consecutive ids.
    const int32_t first = layer_insert_element(&room_, d1, new CSpriteElement, false);
    const int32_t second = layer_insert_element(&room_, d2, new CSpriteElement, false);
    EXPECT_EQ(second, first + 1);
    // The id has to be noted before the merge, because it tells which of the two layers survives.
    const int32_t kept = d2->id;
    // Moving d1 from depth 5 to 8 meets d2, a dynamic layer already there. The layers become one:
    // d2 keeps its id, and d1's element is added behind the element d2 had. d1 must not be used
    // after this.
    room_set_layer_depth(&room_, d1, 8, true);
    ASSERT_EQ(room_.layers.count, 1);
    EXPECT_EQ(room_.layers.first->id, kept);
    EXPECT_EQ(ElementIds(room_.layers.first), (std::vector<int32_t>{second, first}));
    CRoomLayer* holder = nullptr;
    EXPECT_NE(room_find_element(&room_, first, &holder), nullptr);
    EXPECT_EQ(holder, room_.layers.first);
    // This element was the last one looked up, and the room remembers that result. Removal has to
    // forget it too, or the next search for the same id would return a pointer to an element that
    // is gone.
    layer_remove_element(&room_, first, true, false);
    EXPECT_EQ(room_find_element(&room_, first), nullptr) << "the last found element is cleared";
    EXPECT_EQ(room_find_element(&room_, -1), nullptr);
    layer_remove_element(&room_, second, true, false);
    EXPECT_EQ(room_.layers.count, 0) << "an emptied dynamic layer goes";
}

// A packed game whose rooms carry layers.
class LayerRoomTest : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        saved_ = g_room.layers;
        // Registers the built-in variables, so that tests can look up "depth" and "layer" by name.
        builtin_variables_init();
        // Objects are numbered in the order they are added: obj_a is 0, obj_b 1 and obj_deep 2,
        // the indices that the tests pass to place() and create_instance().
        object("obj_a");
        object("obj_b");
        ObjectResource& deep = object("obj_deep");
        deep.depth = 300;
    }
    void TearDown() override {
        RoomFlowTest::TearDown();
        // The game header is global too, so layer mode is switched off again for tests that expect
        // it off. The layer globals are restored last, after the base class has taken its room
        // down.
        GameHeader().layer_mode = false;
        g_room.layers = saved_;
    }
    // The type is the number stored in the packed data. As used below, 1 is a background layer, 2
    // an instance layer, 3 an asset layer and 4 a tilemap layer.
    RoomLayer Layer(const std::string& name, int32_t id, int32_t type, int32_t depth) {
        RoomLayer l;
        l.name = name;
        l.id = id;
        l.type = type;
        l.depth = depth;
        return l;
    }
    // A room with a background, an asset, a tilemap and an instance layer holding both placed
    // instances.
    RoomResource& LayerRoom(const std::string& name = "rm_layers") {
        RoomResource& r = room(name);
        RoomLayer bg = Layer("Background", 3, 1, 100);
        bg.colour = 0x0000FF;
        bg.alpha = 128.0f / 255.0f;
        RoomLayer assets = Layer("Assets", 4, 3, 50);
        // The x of a tile and the name of a sprite serve as labels: the tests read them back to
        // see in which order the elements ended up.
        for (int32_t x : {1, 2}) {
            RoomLayerTile t;
            t.x = x;
            assets.tiles.push_back(t);
        }
        for (const char* n : {"C", "D"}) {
            RoomLayerSprite s;
            s.name = n;
            assets.sprites.push_back(s);
        }
        RoomLayer map = Layer("Tiles", 5, 4, 60);
        map.width = 3;
        map.height = 2;
        // Width 3 by height 2 needs six cells. The fifth has high bits set, so a loader that kept
        // just the low part of a cell would be noticed.
        map.cells = {0, 1, 2, 3, 0x30000005, 0xFFFFFFFF};
        RoomLayer instances = Layer("Instances", 6, 2, 0);
        // The layers are stored out of depth order on purpose (100, 50, 60, 0), so that the load
        // has to sort them. The instance layer is r.layers[3], where tests add the ids of placed
        // instances.
        r.layers = {bg, assets, map, instances};
        return r;
    }
    void PlaceOnInstanceLayer(size_t room_index, int32_t object_index, int32_t x) {
        place(room_index, object_index, x, 0);
    }
    LayerGlobals saved_;
};

TEST_F(LayerRoomTest, ARoomResourceBuildsItsLayersAndTheRoomInPlayCopiesThem) {
    LayerRoom();
    // Passing false leaves the start of the game to start_game() further down, so the room
    // resource can be examined before a room in play is copied from it.
    Load(false);
    CRoom* resource = Room_Get(0);
    ASSERT_NE(resource, nullptr);
    // Sorted by depth: 0 (id 6), 50 (id 4), 60 (id 5), 100 (id 3).
    EXPECT_EQ(LayerIds(*resource), (std::vector<int32_t>{6, 4, 5, 3}));
    const CRoomLayer* bg = room_find_layer_by_name(resource, "background");
    ASSERT_NE(bg, nullptr);
    const auto* b = static_cast<const CBackgroundElement*>(bg->first);
    ASSERT_EQ(b->kind, kLayerBackground);
    EXPECT_EQ(b->data->blend, 0x0000FFu);
    EXPECT_FLOAT_EQ(b->data->alpha, 128.0f / 255.0f);
    EXPECT_EQ(b->name, "Background");
    // Stored tiles A, B and sprites C, D: the resource lists D, C, B, A.
    const CRoomLayer* assets = room_find_layer_by_id(resource, 4);
    // Turns the mixed list into labels: a sprite gives its name, a tile gives "tile" and its x.
    // The cast to a tile is right because the asset layer of the resource holds nothing but tiles
    // and sprites.
    std::vector<std::string> kinds;
    for (const CLayerElement* e = assets->first; e != nullptr; e = e->next)
        kinds.push_back(e->kind == kLayerSprite
                            ? e->name
                            : "tile" + std::to_string(int(static_cast<const CTileElement*>(e)->x)));
    EXPECT_EQ(kinds, (std::vector<std::string>{"D", "C", "tile2", "tile1"}));
    const auto* map = static_cast<const CTilemapElement*>(room_find_layer_by_id(resource, 5)->first);
    EXPECT_EQ(map->width, 3);
    EXPECT_EQ(map->cells[4], 0x30000005u);
    EXPECT_EQ(map->mask, 0x7FFFFFFFu);

    start_game();
    ASSERT_NE(Run_Room, nullptr);
    const CRoomLayer* copied = room_find_layer_by_id(Run_Room, 4);
    kinds.clear();
    for (const CLayerElement* e = copied->first; e != nullptr; e = e->next)
        kinds.push_back(e->kind == kLayerSprite
                            ? e->name
                            : "tile" + std::to_string(int(static_cast<const CTileElement*>(e)->x)));
    EXPECT_EQ(kinds, (std::vector<std::string>{"tile1", "tile2", "C", "D"}))
        << "the copy lists the stored order";
    // The two lists run in opposite directions, so the first element of the copy and the last of
    // the resource are the same stored tile and must have the same id.
    EXPECT_EQ(ElementIds(copied).front(), ElementIds(assets).back()) << "copies keep the element ids";
}

TEST(LayerRoomData, BadLayerDataRefusesTheLoadWithAMessage) {
    struct Case {
        int32_t type, width, height;
        size_t cells;
        const char* error;
    };
    // 100000 by 100000 is 10,000,000,000 cells, more than 32 bits hold, so the size check must not
    // wrap around to a small number. The third case needs 16 cells and has 3. The last two must
    // load: 2 by 2 with exactly 4 cells, and a layer of type 7, which is no reason to refuse the
    // game.
    const Case cases[] = {{4, 100000, 100000, 4, "ROOM: layer 9: tilemap cells do not fit the chunk"},
                          {4, -1, 4, 0, "ROOM: layer 9: tilemap has a negative size"},
                          {4, 4, 4, 3, "ROOM: layer 9: tilemap cells do not fit the chunk"},
                          {4, 2, 2, 4, nullptr},
                          {7, 0, 0, 0, nullptr}};
    // This test has no fixture, so it saves and restores the layer globals itself.
    const LayerGlobals saved = g_room.layers;
    for (const Case& c : cases) {
        GameProject p;
        p.rooms = {"rm_bad"};
        RoomResource r;
        r.name = "rm_bad";
        RoomLayer map;
        map.id = 9;
        map.type = c.type;
        map.width = c.width;
        map.height = c.height;
        map.cells.assign(c.cells, 1);
        r.layers = {map};
        p.roomResources = {r};
        p.header.roomOrder = p.rooms;
        AssignCodeIndices(p);
        const std::vector<uint8_t> bytes = PackGame(p);
        chunk_first_pass(bytes.data(), bytes.size());
        // Capturing starts right before the dispatch, so the log holds what the load itself
        // printed.
        testing::internal::CaptureStderr();
        const bool loaded = chunk_dispatch(bytes.data(), bytes.size());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, c.error == nullptr) << log;
        if (c.error != nullptr) {
            // The full message is looked for, layer id included, so a load refused for another
            // reason does not pass.
            EXPECT_NE(log.find(std::string("Error on load: ") + c.error), std::string::npos) << log;
        }
        chunk_dispatch(nullptr, 0);
    }
    g_room.layers = saved;
}

TEST_F(LayerRoomTest, InstancesJoinTheirLayersAndFollowDepthChanges) {
    RoomResource& r = LayerRoom();
    // Placed instances are numbered from 100000 in the order of the place() calls, which gives the
    // two ids listed on the instance layer below.
    place(0, 0, 10);
    place(0, 1, 20);
    r.layers[3].instances = {100000, 100001};
    Load(false);
    // Layer mode has to be on before the game starts, since the instances join their layers while
    // the first room is being started.
    GameHeader().layer_mode = true;
    start_game();
    CInstance* a = InstanceStore::find(100000);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->on_layer);
    EXPECT_EQ(a->layer_id(), 6);
    EXPECT_EQ(room_find_instance_layer_id(Run_Room, 100001), 6);

    // The instance takes the depth of the layer it is put on, here 50 for "Assets", and not the
    // depth of its object.
    CInstance* made = create_instance_on_named_layer(0, 5, 5, "assets");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->depth(), 50);
    EXPECT_EQ(made->layer_id(), 4);

    // An object of depth 300 with no layer goes to a dynamic layer at that depth.
    CInstance* deep = create_instance(2, 0, 0);
    ASSERT_NE(deep, nullptr);
    const CRoomLayer* dynamic = room_find_layer_by_id(Run_Room, deep->layer_id());
    ASSERT_NE(dynamic, nullptr);
    EXPECT_TRUE(dynamic->dynamic);
    EXPECT_EQ(dynamic->depth, 300);
    // The depth is cut to a whole number, not rounded: 310.7 gives 310.
    ScriptValue v(310.7);
    variable_set(deep, builtin_variable_find("depth"), 0, &v);
    EXPECT_EQ(room_find_layer_by_id(Run_Room, deep->layer_id())->depth, 310)
        << "the only instance moves its layer";
    ScriptValue layer;
    variable_get(deep, builtin_variable_find("layer"), 0, &layer);
    EXPECT_EQ(layer.real, -1) << "a dynamic layer reads as -1";

    // Instance a shares layer 6 with 100001, so the layer cannot follow it. It leaves for a
    // dynamic layer at -40, and the count of layer 6 falls from 2 to 1.
    ScriptValue d(-40.0);
    variable_set(a, builtin_variable_find("depth"), 0, &d);
    EXPECT_EQ(room_find_layer_by_id(Run_Room, 6)->count, 1) << "the named layer stays, the instance moves";
    EXPECT_TRUE(room_find_layer_by_id(Run_Room, a->layer_id())->dynamic);

    // Deactivated instances go to the end of their layer, active ones to the front.
    CRoomLayer* assets = room_find_layer_by_id(Run_Room, 4);
    // The asset layer also holds tiles and sprites, so the casts below are right only while the
    // instance stands at the end of the list that is looked at.
    CInstance* b = create_instance_on_layer(0, 1, 1, 4);
    ASSERT_EQ(static_cast<CInstanceElement*>(assets->first)->instance(), b);
    // Setting the flag does not move the element. The reorder call reads the flag and does the
    // moving, so it has to come second.
    b->set_deactivated(true);
    layer_reorder_instance_element(Run_Room, b);
    EXPECT_EQ(static_cast<CInstanceElement*>(assets->last)->instance(), b);
    b->set_deactivated(false);
    layer_reorder_instance_element(Run_Room, b);
    EXPECT_EQ(static_cast<CInstanceElement*>(assets->first)->instance(), b);

    room_destroy_layer(Run_Room, 6);
    // The instance is marked for destruction but still in the store, which is why it can be found
    // and asked.
    EXPECT_TRUE(InstanceStore::find(100001)->marked()) << "destroying a layer destroys its instances";
}

TEST_F(LayerRoomTest, APersistentRoomComesBackWithItsLayersAsTheyWere) {
    RoomResource& r = LayerRoom();
    r.persistent = true;
    place(0, 0, 10);
    r.layers[3].instances = {100000};
    room("rm_other");
    Load(false);
    GameHeader().layer_mode = true;
    start_game();
    // Changes one thing of each sort while the room is in play: a tile, a scroll position and the
    // set of layers. None of them is in the packed data, so a room rebuilt from its resource would
    // lose them.
    auto* map = static_cast<CTilemapElement*>(room_find_layer_by_id(Run_Room, 5)->first);
    map->cells[0] = 0x10000004;
    room_find_layer_by_id(Run_Room, 3)->x = 12.5f;
    CRoomLayer* added = room_create_layer(Run_Room, 7, "Added");
    const int32_t added_id = added->id;
    // The added layer has depth 7 and so stands between layer 6 at depth 0 and layer 4 at depth
    // 50.
    const std::vector<int32_t> before = LayerIds(*Run_Room);

    switch_room(1);
    // While the other room is in play the instance may be out of the store or still in it, but it
    // must not count as being on a layer.
    EXPECT_FALSE(InstanceStore::find(100000) != nullptr && InstanceStore::find(100000)->on_layer);
    switch_room(0);
    EXPECT_EQ(LayerIds(*Run_Room), before);
    EXPECT_NE(room_find_layer_by_id(Run_Room, added_id), nullptr);
    // Layers and elements are looked up again after the return, since pointers taken before the
    // switch may no longer be valid.
    EXPECT_EQ(static_cast<CTilemapElement*>(room_find_layer_by_id(Run_Room, 5)->first)->cells[0],
              0x10000004u);
    EXPECT_EQ(room_find_layer_by_id(Run_Room, 3)->x, 12.5f);
    CInstance* a = InstanceStore::find(100000);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->on_layer);
    EXPECT_EQ(a->layer_id(), 6);
}

TEST_F(LayerRoomTest, LayersScrollAndTheirSpritesAnimateOncePerFrame) {
    SpriteResource s;
    s.name = "spr_four";
    s.width = s.height = 2;
    for (int f = 0; f < 4; ++f) {
        Image image;
        image.width = image.height = 2;
        image.rgba.assign(16, 0xFF);
        s.frames.push_back(image);
    }
    project_.sprites.push_back(s);
    RoomResource& r = room("rm_anim");
    RoomLayer assets = Layer("Assets", 1, 3, 0);
    assets.hSpeed = 1.5f;
    RoomLayerSprite per_second;
    per_second.name = "per_second";
    per_second.sprite = 0;
    per_second.imageSpeed = 30;
    // Copied after the sprite index is set, so both elements use the same four frames; the speed
    // fields are then replaced.
    RoomLayerSprite per_frame = per_second;
    per_frame.name = "per_frame";
    per_frame.speedType = 1;
    per_frame.imageSpeed = 1;
    per_frame.imageIndex = 10;
    assets.sprites = {per_second, per_frame};
    r.layers = {assets};
    Load(false);
    GameHeader().layer_mode = true;
    // Speeds per second depend on the frame rate: 30 images a second at 60 frames a second is 0.5
    // an update.
    Timer_SetFps(60);
    start_game();
    CRoomLayer* layer = room_find_layer_by_id(Run_Room, 1);
    auto* a = static_cast<CSpriteElement*>(layer_find_element_by_name(layer, "per_second"));
    auto* b = static_cast<CSpriteElement*>(layer_find_element_by_name(layer, "per_frame"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->image_index = 3.5f;
    room_update_layers(Run_Room);
    EXPECT_FLOAT_EQ(a->image_index, 0) << "0.5 a frame, wrapped at 4";
    // Per frame the index goes from 10 to 11 and then loses one period of 4, giving 7. A remainder
    // would give 3.
    EXPECT_FLOAT_EQ(b->image_index, 7) << "one period taken off per frame, not a remainder";
    // Nine more updates after the first make ten, and ten times 1.5 is 15.
    for (int i = 1; i < 10; ++i) room_update_layers(Run_Room);
    EXPECT_FLOAT_EQ(layer->x, 15);
    Timer_SetFps(0);
}

}  // namespace
