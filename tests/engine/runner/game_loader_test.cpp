/*
 * Builds a small game project in memory, packs it into bytes, runs the loader's two passes over
 * them and compares what the engine's resource tables report with the values the project was
 * given. SmallGame supplies the project, the fixture packs it before each test, and a test calls
 * Load before it reads a table. The project is kept beside the bytes so that expected code indices
 * come from it and not from fixed numbers. What a load changes is shared by the whole process, so
 * the test that loads other options finishes by loading the default game again.
 */
#include "engine/runner/game_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/background/background_table.h"
#include "engine/base/random_generator.h"
#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/data/form_container.h"
#include "engine/data/game_data_format.h"
#include "engine/data/game_header.h"
#include "engine/data/game_options.h"
#include "engine/extension/extension_package.h"
#include "engine/font/font_table.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/shader_chunk.h"
#include "engine/graphics/start_options.h"
#include "engine/graphics/window_control.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/path/path_table.h"
#include "engine/room/room_table.h"
#include "engine/runner/languages.h"
#include "engine/runner/texture_chunk.h"
#include "engine/script/global_init.h"
#include "engine/script/script_table.h"
#include "engine/sound/sound_chunks.h"
#include "engine/sprite/sprite_table.h"
#include "engine/timeline/timeline_table.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"

namespace {

// The value fills all four channels, not just the last one: 255 gives opaque white and 0 gives
// fully clear black. A 9 by 2 image takes 9 * 2 * 4 = 72 bytes.
Image SolidImage(int width, int height, uint8_t alpha) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(size_t(width * height) * 4, alpha);
    return image;
}

// A small game with at least one record of every kind the loader reads.
GameProject SmallGame() {
    // Resources refer to each other by their position in the project's lists, so the order in
    // which they are added here matters to the indices used further down and in the tests.
    GameProject p;
    p.header.projectName = "LoaderTest";
    p.header.displayName = "Loader Test";
    p.header.gameId = 4242;
    p.header.windowWidth = 240;
    p.header.windowHeight = 320;
    p.header.infoFlags = 0x894;
    // This pair is read in two ways: it stays in the list of constants, and its text "3" also
    // becomes the numeric version_major.
    p.options.constants.push_back({"VersionMajor", "3"});
    p.options.constants.push_back({"LEVELS", "7"});
    p.languages.keys = {"hello", "bye"};
    // The texts follow the order of the keys above, so "Hello" belongs to "hello" and "Bye" to
    // "bye".
    p.languages.languages = {{"English", "GB", {"Hello", "Bye"}}};

    ExtensionPackage package;
    package.name = "nsfs";
    package.tag = "nsfs";
    ExtensionFile library;
    library.fileName = "nsfs.dll";
    library.kind = 1;
    // The first number is the function's id, the last one before the braces is its result type,
    // and the braces hold one type for each argument. The extension test reads the second function
    // back as id 2, result type 1 and two arguments.
    library.functions.push_back({"file_exists_ns", "file_exists_ns", 1, 11, 2, {1}});
    library.functions.push_back({"file_text_ns", "file_text_ns", 2, 11, 1, {1, 2}});
    ExtensionFile script;
    script.fileName = "nsfs.pvl";
    script.kind = 2;
    // The same name is in the script list below, so the initialisation of this file is a script of
    // the game and needs no library.
    script.initFunction = "nsfs_init";
    package.files = {library, script};
    p.extensions.push_back(package);

    p.audioGroups = {"audiogroup_default"};
    // Seven bytes, an odd length, so the test can tell the recorded size from one rounded up for
    // alignment.
    p.audio.push_back({'R', 'I', 'F', 'F', 1, 2, 3});
    SoundResource sound;
    sound.name = "snd_shot";
    sound.fileName = "shot.wav";
    sound.volume = 0.5f;
    // Position in the audio list, which is the seven-byte entry added above.
    sound.audioIndex = 0;
    p.sounds.push_back(sound);

    SpriteResource sprite;
    sprite.name = "spr_ship";
    // Nine pixels do not fit in one byte of a one-bit mask, so each mask row takes two bytes. The
    // box edges are inclusive: right is 9 - 1 = 8 and bottom is 2 - 1 = 1.
    sprite.width = 9;
    sprite.height = 2;
    sprite.bboxRight = 8;
    sprite.bboxBottom = 1;
    sprite.xOrigin = 4;
    sprite.yOrigin = 1;
    sprite.precise = true;
    // One solid and one clear frame, so that the two masks differ and a mask read from the wrong
    // offset shows up.
    sprite.frames = {SolidImage(9, 2, 255), SolidImage(9, 2, 0)};
    p.sprites.push_back(sprite);

    BackgroundResource background;
    background.name = "bg_sky";
    background.smooth = true;
    background.image = SolidImage(4, 4, 255);
    p.backgrounds.push_back(background);
    // A background without an image must still keep its place in the table, at index 1, while its
    // page entry stays null.
    BackgroundResource empty;
    empty.name = "bg_none";
    p.backgrounds.push_back(empty);

    PathResource path;
    path.name = "pth_loop";
    path.closed = true;
    // Each point is x, y and speed. The value 3.5 has an exact float form, so the test can compare
    // it with plain equality.
    path.points = {{1, 2, 100}, {3.5f, 4, 50}};
    p.paths.push_back(path);

    // The -1 stands in the code field until AssignCodeIndices gives the script its entry.
    p.scripts = {{"scr_boot", -1}, {"nsfs_init", -1}};
    // Named here, but the loader reports it as the code index of that script.
    p.header.globalInit = {"scr_boot"};

    ShaderResource shader;
    shader.name = "sh_flash";
    shader.sources[2] = "void main(){}";
    shader.attributes = {"in_Position"};
    p.shaders.push_back(shader);

    FontResource font;
    font.name = "fnt_main";
    font.face = "DejaVu Sans";
    font.size = 10;
    font.page = SolidImage(8, 8, 255);
    FontGlyphSource glyph;
    glyph.character = 'A';
    glyph.width = 5;
    glyph.height = 7;
    glyph.shift = 6;
    // The pair is the other character and the shift to apply, here one pixel closer.
    glyph.kerning = {{'V', -1}};
    font.glyphs.push_back(glyph);
    p.fonts.push_back(font);

    TimelineResource timeline;
    timeline.name = "tl_wave";
    // Each moment is a step and a code index, so the second one happens at step 30.
    timeline.moments = {{0, -1}, {30, -1}};
    p.timelines.push_back(timeline);

    ObjectResource parent;
    parent.name = "obj_parent";
    // An event is its type, its subtype and its code index. The child's {7, 10, -1} is therefore
    // found under events[7] with subtype 10.
    parent.events.push_back({3, 0, -1});
    ObjectResource child;
    child.name = "obj_child";
    child.sprite = 0;
    child.depth = -10;
    child.parent = 0;
    child.persistent = true;
    child.physics.vertices = {{1, 2}};
    child.events.push_back({0, 0, -1});
    child.events.push_back({7, 10, -1});
    // This order makes the parent object 0 and the child object 1, which the child's parent field
    // and the room's instance rely on.
    p.objects = {parent, child};

    RoomResource room;
    room.name = "rm_init";
    room.caption = "Init";
    room.width = 240;
    room.height = 320;
    room.speed = 60;
    // Makes the room take part in the handing out of code indices; the room test expects an index
    // other than -1.
    room.hasCreationCode = true;
    room.backgrounds[0].visible = true;
    room.backgrounds[0].background = 0;
    room.views[0].visible = true;
    room.views[0].wView = 240;
    RoomInstance instance;
    instance.x = 16;
    instance.y = 24;
    instance.object = 1;
    instance.angle = 90;
    room.instances.push_back(instance);
    RoomTile tile;
    tile.background = 0;
    tile.width = 4;
    tile.height = 4;
    tile.depth = 1000;
    room.tiles.push_back(tile);
    p.rooms = {"rm_init"};
    p.roomResources.push_back(room);
    p.header.roomOrder = {"rm_init"};

    // Both calls work on what the project already holds, so they come after the last resource. The
    // first numbers placed things, giving the instance 100000 and the tile 10000000; the second
    // fills in the code fields left at -1.
    NumberPlacedIds(p);
    AssignCodeIndices(p);
    return p;
}

class GameLoaderTest : public ::testing::Test {
protected:
    // Packs but does not load, so a test can change project_ and pack again before its first Load.
    void SetUp() override {
        project_ = SmallGame();
        bytes_ = PackGame(project_);
    }
    // The first pass has to see the bytes before the dispatch does. The result is that of the
    // dispatch alone.
    bool Load() {
        chunk_first_pass(bytes_.data(), bytes_.size());
        return chunk_dispatch(bytes_.data(), bytes_.size());
    }
    GameProject project_;
    // Loaded page entries point into this buffer, so it must stay alive and unchanged while a test
    // reads them. Assigning a new pack calls for a new Load.
    std::vector<uint8_t> bytes_;
};

TEST_F(GameLoaderTest, HeaderOptionsAndLanguagesReadBack) {
    ASSERT_TRUE(Load());
    const GameHeaderValues& h = GameHeader();
    // SmallGame sets none of the next four values; they are what the packer writes by default.
    EXPECT_EQ(h.version, 16);
    EXPECT_FALSE(h.layer_mode);
    EXPECT_TRUE(h.new_bytecode);
    EXPECT_EQ(h.generation, 800);
    EXPECT_EQ(h.game_id, 4242);
    EXPECT_EQ(h.project_name, "LoaderTest");
    EXPECT_EQ(h.display_name, "Loader Test");
    EXPECT_EQ(h.window_width, 240);
    EXPECT_EQ(h.window_height, 320);
    EXPECT_EQ(h.info_flags, 0x894u);
    EXPECT_EQ(h.game_speed, 0.0f);
    EXPECT_EQ(h.last_instance_id, 100000);
    // The project orders rooms by name, and the loader reports positions: "rm_init" is room 0.
    EXPECT_EQ(Room_Order(), std::vector<int32_t>{0});

    const GameOptionSettings& o = GameOptions_Get();
    EXPECT_TRUE(o.new_audio);
    EXPECT_FALSE(o.show_cursor);
    EXPECT_TRUE(o.alt_enter);
    EXPECT_TRUE(o.variable_errors);
    EXPECT_EQ(o.draw_colour, 0xFFFFFFFFu);
    EXPECT_EQ(o.version_major, 3);
    ASSERT_EQ(o.constants.size(), 2u);  // the runner's own pairs are not constants
    EXPECT_EQ(o.constants[0].first, "VersionMajor");
    EXPECT_EQ(o.constants[1].second, "7");

    ASSERT_EQ(Language_Keys().size(), 2u);
    EXPECT_STREQ(Language_Keys()[1], "bye");
    ASSERT_EQ(Language_List().size(), 1u);
    EXPECT_STREQ(Language_List()[0].region, "GB");
    EXPECT_STREQ(Language_List()[0].texts[0], "Hello");
    EXPECT_EQ(Language_Current(), 0);
}

// The options that act at once: window colour, cursor switch, abort on error, draw colour.
TEST_F(GameLoaderTest, OptionsTakeEffectWhenRead) {
    project_.options.windowColour = 0x336699;
    // The bits are added to the packer's default flags with an or, so the options that are on by
    // default stay on.
    project_.options.flags |= 1u << 21 | 1u << 4;
    project_.options.constants = {{"@@DrawColour", "0xFF0000"}};
    // The bytes made in SetUp hold the old options, so the changed project is packed again.
    bytes_ = PackGame(project_);
    ASSERT_TRUE(Load());
    EXPECT_EQ(window_get_colour_direct(), 0x336699);
    EXPECT_TRUE(start_options().show_cursor_option);
    EXPECT_TRUE(error_state().abort_on_error);
    // The mask drops the top byte, which leaves only the colour that the option text names.
    EXPECT_EQ(draw_get_colour_direct() & 0xFFFFFF, 0xFF0000u);
    // Moves the current colour away first, so the next check proves that the reset returns to the
    // colour from the options and not simply to whatever was set last.
    draw_set_colour_direct(0x00FF00);
    draw_colour_reset();
    EXPECT_EQ(draw_get_colour_direct() & 0xFFFFFF, 0xFF0000u);

    // And back to the packer's defaults for the tests after this one.
    bytes_ = PackGame(SmallGame());
    ASSERT_TRUE(Load());
    EXPECT_EQ(window_get_colour_direct(), 0);
    EXPECT_FALSE(start_options().show_cursor_option);
    EXPECT_FALSE(error_state().abort_on_error);
    EXPECT_EQ(draw_get_colour_direct() & 0xFFFFFF, 0xFFFFFFu);
}

// The four page entries expected at the end are the two sprite frames, the image of bg_sky and the
// font page; bg_none adds none.
TEST_F(GameLoaderTest, ImageResourcesReadBack) {
    ASSERT_TRUE(Load());
    ASSERT_EQ(Sprite_Count(), 1);
    const CSprite* sprite = Sprite_Get(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_STREQ(sprite->name, "spr_ship");
    EXPECT_EQ(sprite->index, 0);
    EXPECT_EQ(Sprite_FindByName("spr_ship"), 0);
    EXPECT_EQ(Sprite_FindByName("spr_none"), -1);
    EXPECT_EQ(sprite->width, 9);
    EXPECT_EQ(sprite->bbox_right, 8);
    EXPECT_EQ(sprite->bbox_bottom, 1);
    EXPECT_EQ(sprite->xorigin, 4);
    EXPECT_TRUE(sprite->precise);
    ASSERT_EQ(sprite->page_entries.size(), 2u);
    EXPECT_EQ(sprite->frame_count, 2);
    // One mask for each frame. Row 0 of the solid frame is nine set bits: 0xFF, then 0x80.
    ASSERT_EQ(sprite->packed_mask_count, 2);
    EXPECT_EQ(sprite->packed_masks[0], 0xFF);
    EXPECT_EQ(sprite->packed_masks[1], 0x80);  // the ninth pixel in the top bit of the second byte
    EXPECT_EQ(sprite->packed_masks[4], 0x00);  // mask 1 starts after 2 rows of 2 bytes

    ASSERT_EQ(Background_Count(), 2);
    EXPECT_TRUE(Background_Get(0)->get_smooth());
    EXPECT_NE(Background_Get(0)->get_page_entry(), nullptr);
    EXPECT_EQ(Background_Get(1)->get_page_entry(), nullptr);
    EXPECT_EQ(Background_FindByName("bg_none"), 1);

    ASSERT_EQ(Font_Count(), 1);
    const CFontPV* font = Font_Get(0);
    EXPECT_EQ(font->face, "DejaVu Sans");
    EXPECT_EQ(font->size, 10);
    EXPECT_EQ(font->first, 32);
    EXPECT_EQ(font->last, 127);
    ASSERT_EQ(font->glyphs.size(), 1u);
    EXPECT_EQ(font->glyphs[0].character, 'A');
    EXPECT_EQ(font->glyphs[0].shift, 6);
    ASSERT_EQ(font->glyphs[0].kerning.size(), 1u);
    EXPECT_EQ(font->glyphs[0].kerning[0].second, -1);
    // The font has a glyph for 'A' only, yet 'a' comes back as itself, so the mapping does not
    // depend on which glyphs exist. Code 200 becomes a question mark.
    EXPECT_EQ(Font_Code('a'), 'a');
    EXPECT_EQ(Font_Code(200), '?');

    // Every image has a page entry on one of the textures.
    EXPECT_EQ(TexturePage_Entries().size(), 4u);
    ASSERT_EQ(Texture_Records().size(), 1u);
    // Compares the first four bytes of the PNG signature. The hex escape ends before the P because
    // P is not a hex digit.
    EXPECT_EQ(std::memcmp(Texture_Records()[0].data, "\x89PNG", 4), 0);
    // The entry is a pointer into the packed bytes, while the lookup below wants its offset from
    // their start, hence the subtraction.
    const auto* entry = reinterpret_cast<const uint8_t*>(sprite->page_entries[1]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(TexturePage_TextureIndex(uint32_t(entry - bytes_.data())), 0);
}

TEST_F(GameLoaderTest, LogicResourcesReadBack) {
    ASSERT_TRUE(Load());
    ASSERT_EQ(Path_Count(), 1);
    const CPath* path = Path_Get(0);
    EXPECT_TRUE(path->closed);
    EXPECT_EQ(path->precision, 4);
    ASSERT_EQ(path->points.size(), 2u);
    EXPECT_EQ(path->points[1].x, 3.5f);
    EXPECT_EQ(path->points[1].speed, 50.0f);

    ASSERT_EQ(Script_Count(), 2);
    // Compared with the project's own index, so the test still holds if the packer hands out code
    // in another order.
    EXPECT_EQ(Script_Get(1)->code_index, project_.scripts[1].code);
    EXPECT_EQ(Script_FindByName("nsfs_init"), 1);
    EXPECT_EQ(GlobalInit_Codes(), std::vector<int32_t>{project_.scripts[0].code});

    ASSERT_EQ(Shader_Records().size(), 1u);
    EXPECT_EQ(Shader_Records()[0]->name, "sh_flash");
    EXPECT_EQ(Shader_Records()[0]->sources[2], "void main(){}");
    EXPECT_EQ(Shader_Records()[0]->attributes, std::vector<std::string>{"in_Position"});

    ASSERT_EQ(TimeLine_Count(), 1);
    const CTimeLine* timeline = TimeLine_Get(0);
    ASSERT_EQ(timeline->get_moment_count(), 2);
    EXPECT_EQ(timeline->step_at(1), 30);
    const CEvent* moment = CTimeLine::entry_event(timeline->event_at(1));
    ASSERT_NE(moment, nullptr);
    ASSERT_NE(moment->code, nullptr);
    EXPECT_EQ(moment->code->index, project_.timelines[0].moments[1].code);

    ASSERT_EQ(Sound_Records().size(), 1u);
    EXPECT_EQ(Sound_Records()[0].name, "snd_shot");
    EXPECT_EQ(Sound_Records()[0].file, "shot.wav");
    EXPECT_EQ(Sound_Records()[0].volume, 0.5f);
    EXPECT_EQ(AudioGroup_Names(), std::vector<std::string>{"audiogroup_default"});
    ASSERT_EQ(Audio_Entries().size(), 1u);
    EXPECT_EQ(Audio_Entries()[0].size, 7u);
    // The last of the seven bytes, which shows that the data starts at the right place and runs to
    // its end.
    EXPECT_EQ(Audio_Entries()[0].data[6], 3);
}

TEST_F(GameLoaderTest, ObjectsAndRoomsReadBack) {
    ASSERT_TRUE(Load());
    EXPECT_EQ(Object_Count(), 2);
    const CObject* child = Object_Get(1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->name, "obj_child");
    EXPECT_EQ(Object_FindByName("obj_child"), 1);
    EXPECT_EQ(child->depth, -10);
    EXPECT_TRUE(child->persistent);
    // The project stores the parent as index 0; after loading it is a pointer to that object, and
    // null for an object without a parent.
    EXPECT_EQ(child->parent, Object_Get(0));
    EXPECT_EQ(Object_Get(0)->parent, nullptr);
    ASSERT_EQ(child->physics.vertices.size(), 1u);
    EXPECT_EQ(child->physics.vertices[0].second, 2.0f);
    // Events are grouped by type, so the child's two events land in different lists and this one
    // holds a single entry.
    ASSERT_EQ(child->events[7].size(), 1u);
    EXPECT_EQ(child->events[7][0].subtype, 10);
    EXPECT_EQ(child->events[7][0].codes, std::vector<int32_t>{project_.objects[1].events[1].code});
    // Adds a third object to the table, so it comes after the check that the count is 2. The new
    // object gets the next index, and its name ends in that index.
    EXPECT_EQ(object_add_direct(), 2);
    EXPECT_STREQ(Object_GetName(2), "__newobject2");

    ASSERT_EQ(Room_Count(), 1);
    const CRoom* room = Room_Get(0);
    EXPECT_STREQ(Room_GetName(0), "rm_init");
    EXPECT_EQ(room->caption, "Init");
    EXPECT_EQ(room->speed, 60);
    EXPECT_EQ(room->code, project_.roomResources[0].code);
    // Without this check the line above would also pass if neither side had ever been given a code
    // index.
    EXPECT_NE(room->code, -1);
    // The project touches only the first background and the first view, but a room holds all eight
    // slots of each.
    ASSERT_EQ(room->backgrounds.size(), 8u);
    EXPECT_TRUE(room->backgrounds[0].visible);
    ASSERT_EQ(room->views.size(), 8u);
    EXPECT_EQ(room->views[0].w_view, 240);
    ASSERT_EQ(room->instances.size(), 1u);
    EXPECT_EQ(room->instances[0].id, 100000);
    EXPECT_EQ(room->instances[0].angle, 90.0f);
    EXPECT_EQ(room->instances[0].colour, 0xFFFFFFFFu);
    ASSERT_EQ(room->tiles.size(), 1u);
    EXPECT_EQ(room->tiles[0].id, 10000000);
    EXPECT_EQ(room->tiles[0].depth, 1000);
}

TEST_F(GameLoaderTest, ExtensionPackagesReadBackAndBind) {
    ASSERT_TRUE(Load());
    ASSERT_EQ(Extension_PackageCount(), 1);
    const CExtensionPackage* package = Extension_Package(0);
    EXPECT_EQ(package->name, "nsfs");
    EXPECT_EQ(package->tag, "nsfs");
    ASSERT_EQ(package->files.size(), 2u);
    EXPECT_EQ(package->files[1].init_function, "nsfs_init");
    ASSERT_EQ(package->files[0].functions.size(), 2u);
    const CExtensionFunction& text = package->files[0].functions[1];
    EXPECT_EQ(text.id, 2);
    EXPECT_EQ(text.result_type, 1);
    EXPECT_EQ(text.argument_count, 2);
    EXPECT_EQ(text.ArgumentType(0), 1);
    // A position far past the two declared arguments gives type 2 instead of failing.
    EXPECT_EQ(text.ArgumentType(20), 2);
    EXPECT_EQ(Extension_FindFunction("file_text_ns"), 2);
    // Function names are matched with regard to case.
    EXPECT_EQ(Extension_FindFunction("FILE_TEXT_NS"), -1);
    ASSERT_TRUE(Extension_Prepare());
    EXPECT_EQ(Extension_BindingCount(), 3);
    EXPECT_EQ(Extension_BoundIndex(0), -1);  // the library is not here: unbound
}

// Code that draws random numbers after a load depends on how many draws the load makes. One
// package costs exactly one draw; none or two would leave the generator at another number.
TEST_F(GameLoaderTest, LoadingTheExtensionPackageDrawsOneNumber) {
    Random_Seed(kRandomGameSeed);
    const uint32_t expectedAfterOneDraw = [] {
        Random_Seed(kRandomGameSeed);
        Random_Int(999);
        return Random_Next();
    }();
    // The lambda has moved the generator on, so the seed is set again to give the load the same
    // starting state.
    Random_Seed(kRandomGameSeed);
    ASSERT_TRUE(Load());
    EXPECT_EQ(Random_Next(), expectedAfterOneDraw);
}

TEST_F(GameLoaderTest, EveryChunkIsLoggedOnTheVerboseConsole) {
    testing::internal::CaptureStdout();
    VerboseConsole.SetEnabled(true);
    // The result is kept and checked later, so the console is switched off and the capture ended
    // even when the load fails.
    const bool loaded = Load();
    VerboseConsole.SetEnabled(false);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded);
    size_t at = 0;
    for (std::string_view tag : gamedata::kChunkOrder) {
        // Each search begins at the previous match, so the tags must appear in chunk order and not
        // merely somewhere in the log.
        at = log.find("Process Chunk: " + std::string(tag) + "   ", at);
        ASSERT_NE(at, std::string::npos) << tag;
    }
    EXPECT_NE(log.find("Process Chunk: CODE   0\n"), std::string::npos);
}

}  // namespace
