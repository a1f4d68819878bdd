// A room with layers drawn through the real device: a tiled background layer, an asset layer with
// offsets holding a tile and a sprite, an instance layer and a hidden layer, read back pixel by
// pixel; and a background layer without a sprite filling the whole target.

#include "engine/room/layer_draw.h"
#include "engine/code/builtin_registrar.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/background/background.h"
#include "engine/background/background_table.h"
#include "engine/code/function_table.h"
#include "engine/data/game_header.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/interpreter/calls.h"
#include "engine/particle/particle_builtins.h"
#include "engine/particle/particle_draw.h"
#include "engine/particle/particle_system.h"
#include "engine/room/camera.h"
#include "engine/room/layer_builtins.h"
#include "engine/room/layer_model.h"
#include "engine/room/room_life.h"
#include "engine/room/room_state.h"
#include "engine/sprite/vector_sprite.h"
#include "tests/engine/room/room_draw_fixture.h"
#include "tests/engine/sprite/vector_test_data.h"

namespace {

class LayerDrawTest : public RoomDrawTest {
protected:
    void TearDown() override {
        RoomDrawTest::TearDown();
        GameHeader().layer_mode = false;
        GameHeader().game_speed = 0;  // read from a layer-format header
        camera_manager_reset();
    }
    // Loads the packed game, then takes the layer model as loading a layer-format game does. A game
    // packed in the layer format has it from the first pass over its header already.
    void LoadLayerGame() {
        GameHeader().layer_mode = project_.header.majorVersion >= 2;
        Load(false);
        GameHeader().layer_mode = true;
        camera_manager_reset();
        camera_create_default();
        start_game();
        Texture_CreateDeviceTextures();
        ASSERT_NE(Run_Room, nullptr);
    }
    RoomResource& LayerRoom() {
        RoomResource& r = room("rm_layers");
        r.width = 240;
        r.height = 320;
        r.colour = 0x000000;
        return r;
    }
    static RoomLayer Layer(int32_t id, int32_t type, int32_t depth) {
        RoomLayer l;
        l.name = "layer" + std::to_string(id);
        l.id = id;
        l.type = type;
        l.depth = depth;
        return l;
    }
};

TEST_F(LayerDrawTest, LayersDrawFromTheDeepestWithTheirOffsetsAndHiddenOnesAreLeftOut) {
    const int32_t grey = int32_t(sprite("spr_grey", kGrey, 32, 32));
    const int32_t red = int32_t(sprite("spr_red", kRed));
    const int32_t green = int32_t(sprite("spr_green", kGreen));
    const int32_t blue = int32_t(sprite("spr_blue", kBlue));
    const int32_t yellow = int32_t(sprite("spr_yellow", kYellow));
    const size_t shown = object_at("obj_shown", blue, 0);
    const size_t stepper = object_at("obj_stepper", yellow, 0);
    on(stepper, EV_STEP, 0);
    RoomResource& r = LayerRoom();
    RoomLayer back = Layer(1, 1, 100);
    back.sprite = grey;
    back.tileH = back.tileV = true;
    RoomLayer assets = Layer(2, 3, 50);
    assets.x = 8;
    assets.y = 4;
    RoomLayerTile tile;
    tile.x = tile.y = 40;
    tile.sprite = red;
    tile.width = tile.height = 16;
    assets.tiles = {tile};
    RoomLayerSprite spr;
    spr.sprite = green;
    spr.x = spr.y = 100;
    assets.sprites = {spr};
    RoomLayer instances = Layer(3, 2, 0);
    instances.instances = {100000};
    RoomLayer hidden = Layer(4, 3, -10);
    hidden.visible = false;
    RoomLayerSprite cover;
    cover.sprite = yellow;
    cover.x = cover.y = 150;
    hidden.sprites = {cover};
    assets.hSpeed = 2;
    RoomLayer hidden_instances = Layer(5, 2, -20);
    hidden_instances.visible = false;
    hidden_instances.instances = {100001};
    r.layers = {back, assets, instances, hidden, hidden_instances};
    place(0, int32_t(shown), 150, 150);
    place(0, int32_t(stepper), 200, 200);
    LoadLayerGame();
    EXPECT_EQ(InstanceStore::find(100000)->depth(), 0);

    DrawRoom();

    const struct {
        int x, y;
        uint32_t colour;
        const char* what;
    } points[] = {{5, 5, kGrey, "the tiled background"},
                  {230, 310, kGrey, "tiled to the far corner"},
                  {50, 46, kRed, "the tile moved by the layer offsets"},
                  {42, 42, kGrey, "where the tile would be without them"},
                  {110, 106, kGreen, "the sprite element with the offsets"},
                  {155, 155, kBlue, "the instance; the hidden layer's sprite is not drawn"},
                  {205, 205, kGrey, "an instance of a hidden layer is not drawn"}};
    for (const auto& p : points) EXPECT_TRUE(Near(Pixel(p.x, p.y), p.colour)) << p.what;

    // It still steps, and the frame scrolls the layers by their speeds.
    event_log().clear();
    DoAStep();
    EXPECT_EQ(event_log(), (std::vector<std::string>{"3.0@obj_stepper:100001"}));
    EXPECT_EQ(room_find_layer_by_id(Run_Room, 2)->x, 10);
}

TEST_F(LayerDrawTest, ABackgroundLayerWithoutASpriteFillsTheTargetWithItsColour) {
    RoomResource& r = LayerRoom();
    RoomLayer fill = Layer(1, 1, 0);
    fill.colour = 0x00FFFF;  // yellow as 0xBBGGRR
    r.layers = {fill};
    LoadLayerGame();

    DrawRoom();

    for (auto [x, y] : {std::pair{0, 0}, std::pair{120, 160}, std::pair{239, 319}})
        EXPECT_TRUE(Near(Pixel(x, y), kYellow)) << x << "," << y;
}

// Scripts call a built-in of the layer model by name.
double CallLayerReal(const char* name, std::vector<ScriptValue> args) {
    int32_t index = -1;
    EXPECT_TRUE(Function_Find(name, &index)) << name;
    ScriptValue result;
    if (index < 0) return -999;
    Function_Entry(index)->routine(result, nullptr, nullptr, int(args.size()), args.data());
    return result.real;
}

TEST_F(LayerDrawTest, TilemapsOfAPackedTileSetDrawTheirCellsTurnedAsTheirWordsSay) {
    // Four 8 x 8 tiles in two columns, each with a white margin of 1 pixel: id 0 black, 1 red, 2 green
    // on the left and blue on the right, 3 yellow on top and cyan below.
    BackgroundResource set;
    set.name = "ts_four";
    set.image = Solid(20, 20, kWhite);
    const auto paint = [&set](int id, int x, int y, uint32_t argb) {
        const size_t at = (size_t(10 * (id / 2) + 1 + y) * 20 + size_t(10 * (id % 2) + 1 + x)) * 4;
        set.image.rgba[at] = uint8_t(argb >> 16), set.image.rgba[at + 1] = uint8_t(argb >> 8);
        set.image.rgba[at + 2] = uint8_t(argb);
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            paint(0, x, y, kBlack);
            paint(1, x, y, kRed);
            paint(2, x, y, x < 4 ? kGreen : kBlue);
            paint(3, x, y, y < 4 ? kYellow : kCyan);
        }
    set.tileSet = true;
    set.tileWidth = set.tileHeight = 8;
    set.borderX = set.borderY = 1;
    set.columns = 2;
    set.framesPerTile = 1;
    set.tileCount = 4;
    set.ids = {0, 1, 2, 3};
    project_.backgrounds.push_back(set);
    project_.header.majorVersion = 2;

    constexpr uint32_t kMirror = 0x10000000u, kFlip = 0x20000000u, kRotate = 0x40000000u;
    RoomLayer map = Layer(1, 4, 0);
    map.x = 10;
    map.y = 20;
    map.tileset = int32_t(project_.backgrounds.size() - 1);
    map.width = 4;
    map.height = 2;
    map.cells = {1, 2, 2 | kMirror, 3 | kRotate, 0, 3, 3 | kFlip, 2 | kMirror | kFlip};
    LayerRoom().layers = {map};
    LoadLayerGame();
    ASSERT_EQ(Background_Get(map.tileset)->tile_count, 4);

    DrawRoom();

    // Cells of 8 x 8 from (10, 20), moved by the layer's offsets.
    const struct {
        int x, y;
        uint32_t colour;
        const char* what;
    } points[] = {{13, 23, kRed, "tile 1"},
                  {19, 23, kGreen, "tile 2, left"},
                  {24, 23, kBlue, "tile 2, right"},
                  {27, 23, kBlue, "tile 2 mirrored, left"},
                  {32, 23, kGreen, "tile 2 mirrored, right"},
                  {35, 23, kCyan, "tile 3 turned clockwise, left"},
                  {40, 23, kYellow, "tile 3 turned clockwise, right"},
                  {13, 31, kBlack, "an empty cell"},
                  {21, 29, kYellow, "tile 3, top"},
                  {21, 34, kCyan, "tile 3, bottom"},
                  {29, 29, kCyan, "tile 3 flipped, top"},
                  {29, 34, kYellow, "tile 3 flipped, bottom"},
                  {35, 31, kBlue, "tile 2 half turned, left"},
                  {40, 31, kGreen, "tile 2 half turned, right"},
                  {9, 23, kBlack, "left of the map"},
                  {42, 23, kBlack, "right of the map"},
                  {13, 36, kBlack, "below the map"}};
    for (const auto& p : points) EXPECT_TRUE(Near(Pixel(p.x, p.y), p.colour)) << p.what;
    // No margin shows at any cell's edge.
    for (int x = 10; x < 42; ++x)
        for (int y : {20, 27, 28, 35})
            if (x >= 18 || y < 28) {
                EXPECT_FALSE(Near(Pixel(x, y), kWhite)) << x << "," << y;
            }

    // The built-ins draw the whole map where they are told, without a layer, and a single tile.
    Function_Free();
    register_layer_functions({Function_Add});
    const double element = CallLayerReal("layer_tilemap_get_id", {"layer1"});
    CallLayerReal("draw_tilemap", {element, 100.0, 200.0});
    CallLayerReal("draw_tile", {double(map.tileset), double(2 | kMirror), 0.0, 150.0, 250.0});
    GraphicsFlush();
    const struct {
        int x, y;
        uint32_t colour;
    } drawn[] = {{103, 203, kRed},   {126, 211, kBlue}, {129, 203, kYellow},
                 {103, 211, kBlack}, {151, 253, kBlue}, {156, 253, kGreen}};
    for (const auto& p : drawn) EXPECT_TRUE(Near(Pixel(p.x, p.y), p.colour)) << p.x << "," << p.y;
}

TEST_F(LayerDrawTest, AVectorSpriteOfThePackedGameDrawsItsFramesOnAnAssetLayer) {
    SpriteResource vector;
    vector.name = "spr_vector";
    vector.vectorData = TestVectorData();  // 40 x 20: frame 0 a red square on the left, frame 1 a
                                           // gradient square and a blue one on the right
    project_.sprites.push_back(vector);
    project_.header.majorVersion = 2;
    RoomLayer assets = Layer(1, 3, 0);
    RoomLayerSprite first, second;
    first.sprite = second.sprite = int32_t(project_.sprites.size() - 1);
    first.x = 60, first.y = 200;
    second.x = 120, second.y = 200;
    second.imageIndex = 1;
    assets.sprites = {first, second};
    LayerRoom().layers = {assets};
    LoadLayerGame();
    const CSprite* loaded = Sprite_Get(first.sprite);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->kind, 1);
    EXPECT_EQ(loaded->frame_count, 3);
    EXPECT_EQ(loaded->width, 40);

    DrawRoom();

    const struct {
        int x, y;
        uint32_t colour;
        const char* what;
    } points[] = {{65, 205, kRed, "frame 0's square"},
                  {85, 205, kBlack, "frame 0 has nothing on the right"},
                  {145, 205, kBlue, "frame 1's square turned blue"},
                  {65, 225, kBlack, "below the sprite"}};
    for (const auto& p : points) EXPECT_TRUE(Near(Pixel(p.x, p.y), p.colour)) << p.what;
}

TEST_F(LayerDrawTest, AVectorSpriteOfThePackedGameDrawsItsBitmapFillFromTheTexturePages) {
    // An 8 x 8 image of four colours in quadrants, spread over the 20-pixel square of the sprite's
    // left half; a gradient square beside it.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t argb = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kYellow);
            pixels.insert(pixels.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), 255});
        }
    SpriteResource vector;
    vector.name = "spr_filled";
    vector.vectorData = TestBitmapVectorData(6, 6, 8, 8, pixels);
    project_.sprites.push_back(vector);
    project_.header.majorVersion = 2;
    RoomLayer assets = Layer(1, 3, 0);
    RoomLayerSprite element;
    element.sprite = int32_t(project_.sprites.size() - 1);
    element.x = 60, element.y = 200;
    assets.sprites = {element};
    LayerRoom().layers = {assets};
    LoadLayerGame();
    const CSprite* loaded = Sprite_Get(element.sprite);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->kind, 1);
    // The image is drawn from its page entry: the record holds no texture of its own.
    EXPECT_EQ(loaded->page_entries.size(), 1u);
    ASSERT_NE(loaded->vector_data, nullptr);
    EXPECT_EQ(loaded->vector_data->styles[0].page_entry, 0);
    EXPECT_EQ(loaded->vector_data->styles[0].texture, -1);

    DrawRoom();

    const struct {
        int x, y;
        uint32_t colour;
        const char* what;
    } points[] = {{64, 204, kRed, "the image's top left"},
                  {76, 204, kGreen, "its top right"},
                  {64, 216, kBlue, "its bottom left"},
                  {76, 216, kYellow, "its bottom right"},
                  {64, 222, kBlack, "below the sprite"}};
    for (const auto& p : points) EXPECT_TRUE(Near(Pixel(p.x, p.y), p.colour)) << p.what;
    // The gradient square beside it still goes from black to white.
    EXPECT_LT(Pixel(81, 210) & 0xFF, 0x30u);
    EXPECT_GT(Pixel(98, 210) & 0xFF, 0xC0u);
}

TEST_F(LayerDrawTest, ParticleSystemsDrawOnTheirLayersAndLeaveWithTheRoom) {
    const int32_t green = int32_t(sprite("spr_green", kGreen));
    RoomLayer low = Layer(1, 3, 100);
    low.name = "low";
    RoomLayerSprite spr;
    spr.sprite = green;
    spr.x = spr.y = 100;  // 100 to 115
    low.sprites = {spr};
    RoomLayer high = Layer(2, 3, -10);
    high.name = "high";
    LayerRoom().layers = {low, high};
    room("rm_next");
    LoadLayerGame();
    Particle_Init();
    Particle_CreateShapeTextures();
    Function_Free();
    register_particle_functions({Function_Add, GameHeader().layer_mode});

    // A square of 16 x 16 pixels about each particle.
    const auto square = [](int32_t colour) {
        const int32_t type = part_type_create_direct();
        part_type_shape_direct(type, 2);
        part_type_size_direct(type, 0.25f, 0.25f, 0, 0);
        part_type_colour1_direct(type, colour);
        return type;
    };
    const double below = CallLayerReal("part_system_create_layer", {"low"});
    const double above = CallLayerReal("part_system_create_layer", {2.0, 1.0});
    ASSERT_GE(below, 0);
    ASSERT_GE(above, 0);
    part_particles_create_direct(int32_t(below), 116, 108, square(0x0000FF), 1);  // red, 108 to 123
    part_particles_create_direct(int32_t(above), 60, 60, square(0x00FFFF), 1);    // yellow
    const int32_t systems = ParticleSystem_Count();
    EXPECT_EQ(CallLayerReal("part_system_create_layer", {"nope"}), -1);
    EXPECT_EQ(ParticleSystem_Count(), systems);
    const struct { double system, layer; } layers[] = {{below, 1}, {above, 2}, {99, -1}};
    for (const auto& c : layers)
        EXPECT_EQ(CallLayerReal("part_system_get_layer", {c.system}), c.layer) << c.system;

    const struct {
        int x, y;
        uint32_t before, after;  // before and after the red system moves up a layer
        const char* what;
    } points[] = {{104, 108, kGreen, kGreen, "the sprite alone"},
                  {112, 108, kGreen, kRed, "the red system under the sprite, then over it"},
                  {120, 108, kRed, kRed, "the red system alone"},
                  {60, 60, kYellow, kYellow, "the upper layer's system"},
                  {80, 60, 0xFF000000, 0xFF000000, "nothing"}};
    DrawRoom();
    for (const auto& p : points) EXPECT_TRUE(Near(Pixel(p.x, p.y), p.before)) << p.what;
    EXPECT_EQ(CallLayerReal("part_system_layer", {below, "high"}), -1);
    EXPECT_EQ(CallLayerReal("part_system_get_layer", {below}), 2);
    DrawRoom();
    for (const auto& p : points) EXPECT_TRUE(Near(Pixel(p.x, p.y), p.after)) << p.what;

    // The room's end destroys the system made without persistence; the other one goes along to the
    // next room, at its layer's depth since that room lacks the layer.
    switch_room(1);
    EXPECT_FALSE(part_system_exists_direct(int32_t(below)));
    ASSERT_TRUE(part_system_exists_direct(int32_t(above)));
    EXPECT_EQ(CallLayerReal("part_system_get_layer", {above}), 2);
    CRoomLayer* layer = nullptr;
    const CLayerElement* element =
        room_find_element(Run_Room, ParticleSystem_Get(int32_t(above))->element_id, &layer);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->kind, kLayerParticle);
    EXPECT_EQ(layer->depth, -10);

    // Aimed at the first room, the layer built-ins find its layers there, but a system shows in the
    // room in play: at depth 0 when made, at its own depth when moved.
    g_room.layers.target_room = 0;
    EXPECT_EQ(CallLayerReal("part_system_create_layer", {"nope"}), -1);
    const double elsewhere = CallLayerReal("part_system_create_layer", {"low"});
    ASSERT_GE(elsewhere, 0);
    EXPECT_EQ(CallLayerReal("part_system_get_layer", {elsewhere}), 1);
    const auto shown_at_depth = [](double system) {
        CRoomLayer* on = nullptr;
        room_find_element(Run_Room, ParticleSystem_Get(int32_t(system))->element_id, &on);
        return on != nullptr ? on->depth : INT32_MIN;
    };
    EXPECT_EQ(shown_at_depth(elsewhere), 0);
    part_system_depth_direct(int32_t(elsewhere), 7);
    EXPECT_EQ(CallLayerReal("part_system_layer", {elsewhere, "high"}), -1);
    EXPECT_EQ(CallLayerReal("part_system_get_layer", {elsewhere}), 2);
    EXPECT_EQ(shown_at_depth(elsewhere), 7);
    g_room.layers.target_room = -1;
    Particle_Init();
    Function_Free();
}

}  // namespace
