// Round trips of every resource kind: a small data/ description written to a temporary folder,
// packed, and read back with a bounded reader of the container.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/form_container.h"
#include "engine/data/game_data_format.h"
#include "engine/sprite/vector_sprite.h"
#include "tests/engine/graphics/image_encode_fixture.h"
#include "tests/engine/sprite/vector_test_data.h"
#include "tools/packer/builtin_check.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"
#include "tools/packer/png_image.h"
#include "tools/packer/texture_packer.h"

namespace {

namespace fs = std::filesystem;

// Reads the packed container; every read is bounds-checked and throws when it leaves the data.
class PackedReader {
public:
    // Opens the container on the member bytes_, not on the moved-from parameter. A container that
    // does not open throws here with its own error text, so a test with a bad pack stops before it
    // reads a field.
    explicit PackedReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
        if (!form_.Open(bytes_.data(), bytes_.size())) throw std::runtime_error(form_.Error());
    }

    // Gives the offset of a chunk's contents: the chunk's own offset plus 8 bytes for its
    // four-character tag and its 32-bit length. The fixed offsets in the tests count from there. A
    // missing tag throws with its name.
    uint32_t Chunk(const char* tag) const {
        const FormChunk* chunk = form_.Find(gamedata::MakeTag(tag));
        if (chunk == nullptr) throw std::runtime_error(std::string("no chunk ") + tag);
        return chunk->offset + 8;
    }
    uint32_t ChunkLength(const char* tag) const { return form_.Find(gamedata::MakeTag(tag))->length; }
    // The other readers go through this one or through the byte check in U16, so an offset that
    // leads outside the data shows up as an exception, not as a stray value.
    uint32_t U32(size_t at) const {
        uint32_t value = 0;
        if (!form_.ReadU32(at, value)) throw std::out_of_range("read past the container");
        return value;
    }
    // The cast keeps the bits, so a stored 0xFFFFFFFF reads as -1, the value several records use
    // for "none".
    int32_t I32(size_t at) const { return int32_t(U32(at)); }
    float F32(size_t at) const {
        const uint32_t bits = U32(at);
        float value;
        // Copies the bit pattern instead of converting the number: the stored word 0x3F800000
        // becomes 1.0f, not 1065353216.0f.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    uint16_t U16(size_t at) const {
        if (at + 2 > bytes_.size()) throw std::out_of_range("read past the container");
        // Little-endian, low byte first: the bytes 0x41 0x00 give 65. Records of 16-bit fields,
        // such as page entries and glyphs, need this because U32 would take in the neighbouring
        // field.
        return uint16_t(bytes_[at] | bytes_[at + 1] << 8);
    }
    // The text whose offset is stored at `at`; "" for offset 0.
    std::string Text(size_t at) const {
        // Texts are stored by offset, and 0 stands for no text. An empty result can therefore mean
        // either offset 0 or a stored text of length zero.
        const uint32_t offset = U32(at);
        if (offset == 0) return "";
        std::string text;
        if (!form_.ReadText(offset, text)) throw std::out_of_range("bad text offset");
        return text;
    }
    // Record offsets of a pointer list at `at`.
    std::vector<uint32_t> List(size_t at) const {
        const uint32_t count = U32(at);
        // Each list entry takes 4 bytes, so a count above a quarter of the container cannot be
        // real. Checking first stops a wrong offset from starting a huge loop; U32 still catches a
        // smaller count that runs off the end.
        if (count > bytes_.size() / 4) throw std::out_of_range("list count too large");
        std::vector<uint32_t> offsets;
        // The offsets follow the count directly: entry 0 is at + 4, entry 1 at + 8. They are
        // offsets from the start of the container, so a result can be passed straight back to the
        // readers.
        for (uint32_t i = 0; i < count; ++i) offsets.push_back(U32(at + 4 + 4 * i));
        return offsets;
    }
    // For chunks whose contents begin with a pointer list. GEN8, OPTN, LANG and GLOB are read by
    // fixed offsets from Chunk instead.
    std::vector<uint32_t> ChunkList(const char* tag) const { return List(Chunk(tag)); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    // Must outlive and be declared before form_, which is opened on these bytes.
    std::vector<uint8_t> bytes_;
    FormContainer form_;
};

Image Solid(int width, int height, uint8_t red, uint8_t alpha = 255) {
    Image image;
    image.width = width;
    image.height = height;
    // Green holds the pixel's number, so an image copied with a shift or a wrong row length no
    // longer compares equal. In a 5-wide image, pixel (2, 1) is number 7 and gets {red, 7, 7,
    // alpha}. The number wraps after 255, which larger images do reach.
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {red, uint8_t(i), 7, alpha});
    return image;
}

// A temporary data folder that exists as long as the object. Tests load the project while it is
// alive; the project then holds what packing needs, so the folder may be gone by the time the
// packed bytes are read.
class DataFolder {
public:
    DataFolder() {
        // Counts across all folders of the process. Some tests hold a data folder and a content
        // folder at once, and the two must not share a path.
        static int counter = 0;
        // The process id keeps test processes that run side by side apart, and the counter keeps
        // the folders of one process apart.
        root_ = fs::temp_directory_path() /
                ("packer_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A folder left by an earlier process that had the same id is removed first, so stale
        // files cannot satisfy a lookup that a test expects to fail.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~DataFolder() { fs::remove_all(root_); }

    void Write(const std::string& name, const std::string& text) const {
        // Creates the resource kind's subfolder on demand, so a name such as "sprites/a0.png" can
        // be written without any preparation.
        fs::create_directories((root_ / name).parent_path());
        // Replaces an existing file, which is how tests change one part of the sample game after
        // WriteSampleGame. Binary mode keeps PNG bytes and line ends as given, and the temporary
        // stream is closed at the end of the statement, before anything loads the file.
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    void WritePng(const std::string& name, const Image& image) const {
        const std::vector<uint8_t> png = EncodePng(image);
        // The iterator range carries the length along, so zero bytes inside the PNG do not end the
        // text early.
        Write(name, std::string(png.begin(), png.end()));
    }
    std::string Path() const { return root_.string(); }

private:
    fs::path root_;
};

// A small game with one or two of every resource kind.
void WriteSampleGame(const DataFolder& data) {
    // The room order is the reverse of rooms/index.txt, so a header written in index order cannot
    // pass for one that follows "room_order".
    data.Write("game.json", R"({"project_name": "Sample", "display_name": "Sample", "file_name": "sample",
        "room_order": ["rm_b", "rm_a"], "global_init": ["scr_init"]})");
    data.Write("options.json",
               R"({"flags": "0x4", "scale": 2, "constants": [{"name": "@@SleepMargin", "value": "5"}]})");
    data.Write("languages.json",
               R"({"keys": ["hello"], "languages": [{"name": "en", "region": "GB", "texts": ["Hi"]}]})");
    data.Write("extensions/index.txt", "ext_files\n");
    // The second function gives neither an external name nor a result nor arguments, to exercise
    // the defaults; the first one gives them all.
    data.Write("extensions/ext_files.json", R"({"tag": "tag1", "files": [
        {"name": "files.dll", "kind": "library", "init": "files_init", "functions": [
            {"name": "file_open", "external": "FileOpen", "result": "text", "args": ["text", "real"]},
            {"name": "file_close"}]},
        {"name": "files.pvl", "kind": "script"}]})");
    // The list has just this group, so ag_music is group 0 and its sound stays in the game's own
    // audio chunk.
    data.Write("audiogroups/index.txt", "ag_music\n");
    data.Write("sounds/index.txt", "snd_a\nsnd_stream\n");
    data.Write("sounds/snd_a.json", R"({"file": "a.wav", "volume": 0.5, "group": "ag_music"})");
    // Twelve bytes that only look like a WAVE header. The tests compare them byte for byte, so the
    // packer has to copy sound files without interpreting them.
    data.Write("sounds/a.wav", "RIFF1234WAVE");
    // No music.ogg is written, and the sample still has to load: a sound of kind 100 is streamed
    // and brings no audio data into the pack.
    data.Write("sounds/snd_stream.json", R"({"file": "music.ogg", "kind": 100})");
    data.Write("sprites/index.txt", "spr_a\nspr_b\n");
    data.Write("sprites/spr_a.json",
               R"({"frames": ["a0.png", "a1.png"], "origin": [2, 3], "precise": true})");
    // Two frames of equal size that differ in red, so a swapped frame order is noticed.
    Image a0 = Solid(5, 4, 10), a1 = Solid(5, 4, 20);
    a0.rgba[3] = 0;  // pixel (0, 0) transparent
    data.WritePng("sprites/a0.png", a0);
    data.WritePng("sprites/a1.png", a1);
    // The box is given as left, top, right, bottom. The sprite record stores the same numbers as
    // left, right, bottom, top: 1, 3, 4, 2.
    data.Write("sprites/spr_b.json", R"({"frames": ["b.png"], "bbox_mode": "manual", "bbox": [1, 2, 3, 4]})");
    data.WritePng("sprites/b.png", Solid(9, 9, 30));
    data.Write("backgrounds/index.txt", "bg_a\nbg_none\n");
    data.Write("backgrounds/bg_a.json", R"({"image": "bg.png", "smooth": true})");
    data.WritePng("backgrounds/bg.png", Solid(16, 8, 40));
    // A background with no image at all, whose record must hold 0 in place of a page entry offset.
    data.Write("backgrounds/bg_none.json", "{}");
    data.Write("paths/index.txt", "path_a\n");
    data.Write(
        "paths/path_a.json",
        R"({"closed": true, "precision": 4, "points": [{"x": -48, "y": 1176, "speed": 100}, {"x": 64, "y": 1176}]})");
    // Scripts have an index and no description files; their names are enough to declare code.
    data.Write("scripts/index.txt", "scr_init\nscr_b\n");
    data.Write("shaders/index.txt", "shd_wave\n");
    data.Write("shaders/shd_wave.json", R"({"attributes": ["in_Position", "in_TextureCoord"],
        "glsl": {"vertex": "wave.vsh", "fragment": "wave.fsh"}})");
    // The two sources differ by one space, so a swapped vertex and fragment source would be
    // noticed.
    data.Write("shaders/wave.vsh", "void main() {}\n");
    data.Write("shaders/wave.fsh", "void main() { }\n");
    data.Write("fonts/index.txt", "fnt_a\n");
    // Glyph 66 leaves out "y" and "shift" to exercise their defaults, and carries a negative
    // kerning amount to exercise signed 16-bit storage.
    data.Write("fonts/fnt_a.json",
               R"({"face": "DejaVu Sans", "size": 10, "bold": true, "first": 65, "last": 66,
        "image": "fnt_a.png", "glyphs": [{"char": 65, "x": 0, "y": 0, "width": 4, "height": 6, "shift": 5},
        {"char": 66, "x": 4, "width": 3, "height": 6, "kerning": [{"char": 65, "amount": -1}]}]})");
    data.WritePng("fonts/fnt_a.png", Solid(8, 6, 50));
    data.Write("timelines/index.txt", "tl_a\n");
    data.Write("timelines/tl_a.json", R"({"moments": [0, 30]})");
    // The parent comes first and is object 0, obj_a is object 1. Collision subtypes, parent fields
    // and room instances refer to objects by these numbers.
    data.Write("objects/index.txt", "obj_parent\nobj_a\n");
    data.Write("objects/obj_parent.json", R"({"events": ["Create_0"]})");
    // The events are deliberately out of order, with Create_0 last; packing sorts them by type and
    // subtype.
    data.Write("objects/obj_a.json",
               R"({"sprite": "spr_b", "parent": "obj_parent", "depth": -5, "solid": true,
        "mask": "spr_a", "events": ["Step_0", "Collision_obj_parent", "Draw_64", "Other_10", "KeyPress_32", "Create_0"]})");
    data.Write("rooms/index.txt", "rm_a\nrm_b\n");
    // The second instance sets scale, alpha, colour and creation code, and the first sets none of
    // them, so one room covers both given values and defaults. The background sets "tile_h" and
    // "tile_v" differently to tell the two fields apart.
    data.Write("rooms/rm_a.json",
               R"({"caption": "A", "width": 240, "height": 320, "speed": 60, "creation_code": true,
        "colour": "0x102030", "views_enabled": true,
        "backgrounds": [{"background": "bg_a", "y": 8, "vspeed": 2, "tile_h": true, "tile_v": false}],
        "views": [{"view": [0, 0, 240, 320], "port": [0, 0, 480, 640], "follow": "obj_a"}],
        "instances": [{"object": "obj_a", "x": 10, "y": 20}, {"object": "obj_parent", "x": 1, "y": 2,
                       "creation_code": true, "scale": [2, 0.5], "alpha": 0.5, "colour": "0x0000FF"}],
        "tiles": [{"background": "bg_a", "x": 4, "y": 5, "source": [0, 0, 8, 8], "depth": 100}]})");
    data.Write("rooms/rm_b.json", R"({"instances": [{"object": "obj_a"}]})");
}

// The project stays beside its packed form because records store code indices, and the tests turn
// function names into those indices through project.code.
struct Packed {
    GameProject project;
    PackedReader reader;
};

// Loads and packs the sample game. The folder is removed on return, so neither member may depend
// on its files.
Packed PackSample() {
    DataFolder data;
    WriteSampleGame(data);
    GameProject project = LoadGameProject(data.Path());
    // Packing has to finish before the return statement moves the project away.
    std::vector<uint8_t> bytes = PackGame(project);
    return {std::move(project), PackedReader(std::move(bytes))};
}

// Returns -1 for a name that is not declared, the same value a record holds when it has no code. A
// misspelt name in a test would therefore compare equal to a record without code.
int CodeIndexOf(const GameProject& project, const std::string& name) {
    for (size_t i = 0; i < project.code.size(); ++i)
        if (project.code[i].name == name) return int(i);
    return -1;
}

TEST(PackedResources, ChunksFollowTheFileOrderAndCodeStaysEmpty) {
    const Packed packed = PackSample();
    // The four chunks must be present but have no contents.
    for (const char* tag : {"CODE", "VARI", "FUNC", "DAFL"})
        EXPECT_EQ(packed.reader.ChunkLength(tag), 0u) << tag;
    // The header's room order names rooms by index and the last ids follow the placed ones.
    const uint32_t header = packed.reader.Chunk("GEN8");
    // Word 32 of the header is the number of ordered rooms, followed by their indices: rm_b is
    // room 1 and rm_a is room 0 in rooms/index.txt.
    EXPECT_EQ(packed.reader.U32(header + 4 * 32), 2u);
    EXPECT_EQ(packed.reader.U32(header + 4 * 33), 1u);
    EXPECT_EQ(packed.reader.U32(header + 4 * 34), 0u);
    // Three instances are placed, numbered from 100000, so the last id is 100002. The single tile
    // takes 10000000, which makes its first id also the last.
    EXPECT_EQ(packed.reader.I32(header + 4 * gamedata::header::kLastInstanceId), 100002);
    EXPECT_EQ(packed.reader.I32(header + 4 * gamedata::header::kLastTileId), 10000000);
}

// Scripts, then object events by type and subtype, room and instance creation codes, time lines.
TEST(PackedResources, CodeIndicesNameEveryDeclaredFunctionOnce) {
    const Packed packed = PackSample();
    // The position in this list is the code index that the records store, so the order matters as
    // much as the names. obj_a's events appear by type number: Create 0, Step 3, Collision 4,
    // Other 7, Draw 8, KeyPress 9.
    const std::vector<std::string> expected = {"pvl_Script_scr_init",
                                               "pvl_Script_scr_b",
                                               "pvl_Object_obj_parent_Create_0",
                                               "pvl_Object_obj_a_Create_0",
                                               "pvl_Object_obj_a_Step_0",
                                               "pvl_Object_obj_a_Collision_0",
                                               "pvl_Object_obj_a_Other_10",
                                               "pvl_Object_obj_a_Draw_64",
                                               "pvl_Object_obj_a_KeyPress_32",
                                               "pvl_Room_rm_a_Create",
                                               "pvl_Room_rm_a_Instance_100001",
                                               "pvl_Timeline_tl_a_0",
                                               "pvl_Timeline_tl_a_30"};
    ASSERT_EQ(packed.project.code.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(packed.project.code[i].name, expected[i]) << i;
    // One sample per kind: index 0 is a script, 2 the first object event and 9 the room's creation
    // code, which counts as a plain Event.
    EXPECT_EQ(packed.project.code[0].kind, CodeKind::Script);
    EXPECT_EQ(packed.project.code[2].kind, CodeKind::ObjectEvent);
    EXPECT_EQ(packed.project.code[9].kind, CodeKind::Event);
    // The descriptor lists the same functions in the same order.
    const std::string source = GenerateDescriptorSource(packed.project);
    size_t last = 0;
    for (const std::string& name : expected) {
        // The opening brace and both quotes are part of the search, so a name cannot match inside
        // a longer one and a mention elsewhere in the source is not taken for a table entry.
        const size_t at = source.find("{\"" + name + "\"");
        ASSERT_NE(at, std::string::npos) << name;
        // Positions have to rise strictly, which proves the order. Since last starts at 0, the
        // first entry may not stand at the very start of the source.
        EXPECT_GT(at, last) << name;
        last = at;
    }
}

TEST(PackedResources, OptionsLanguagesAndExtensions) {
    const Packed packed = PackSample();
    const PackedReader& r = packed.reader;
    const uint32_t options = r.Chunk("OPTN");
    EXPECT_EQ(r.U32(options), 0x80000000u);
    EXPECT_EQ(r.U32(options + 4), 2u);
    // The flags come from the text "0x4", so this also checks that hexadecimal text is accepted
    // for a number.
    EXPECT_EQ(r.U32(options + 8), 4u);
    EXPECT_EQ(r.I32(options + 16), 2);            // scale
    EXPECT_EQ(r.U32(options + 36), 0x80000000u);  // word 9
    EXPECT_EQ(r.U32(options + 56), 255u);         // word 14
    EXPECT_EQ(r.U32(options + 60), 1u);           // constant count at word 15
    EXPECT_EQ(r.Text(options + 64), "@@SleepMargin");
    EXPECT_EQ(r.Text(options + 68), "5");
    // 15 fixed words, the constant count, and one name and one value offset make 18 words, or 72
    // bytes.
    EXPECT_EQ(r.ChunkLength("OPTN"), 72u);

    const uint32_t lang = r.Chunk("LANG");
    // There is one key and one language, so both counts read 1. The key texts follow at + 12, then
    // the language's name, its region and one text per key.
    EXPECT_EQ(r.U32(lang + 4), 1u);
    EXPECT_EQ(r.U32(lang + 8), 1u);
    EXPECT_EQ(r.Text(lang + 12), "hello");
    EXPECT_EQ(r.Text(lang + 16), "en");
    EXPECT_EQ(r.Text(lang + 20), "GB");
    EXPECT_EQ(r.Text(lang + 24), "Hi");

    const std::vector<uint32_t> packages = r.ChunkList("EXTN");
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(r.Text(packages[0]), "tag1");
    EXPECT_EQ(r.Text(packages[0] + 4), "ext_files");
    // This list lies inside the package record, so its offset goes to List directly. The functions
    // of a file are reached in the same way from the file's record.
    const std::vector<uint32_t> files = r.List(packages[0] + 12);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(r.Text(files[0]), "files.dll");
    EXPECT_EQ(r.Text(files[0] + 8), "files_init");
    // The "kind" of a file becomes a number: "library" is 1 and "script" is 2.
    EXPECT_EQ(r.I32(files[0] + 12), 1);
    EXPECT_EQ(r.I32(files[1] + 12), 2);
    const std::vector<uint32_t> functions = r.List(files[0] + 16);
    ASSERT_EQ(functions.size(), 2u);
    EXPECT_EQ(r.Text(functions[0]), "file_open");
    EXPECT_EQ(r.I32(functions[0] + 4), 0);
    EXPECT_EQ(r.I32(functions[0] + 8), 11);
    // The result "text" is stored as 1. The arguments below use the same numbers, with "text" as 1
    // and "real" as 2, after their count at + 20.
    EXPECT_EQ(r.I32(functions[0] + 12), 1);
    EXPECT_EQ(r.Text(functions[0] + 16), "FileOpen");
    EXPECT_EQ(r.U32(functions[0] + 20), 2u);
    EXPECT_EQ(r.I32(functions[0] + 24), 1);
    EXPECT_EQ(r.I32(functions[0] + 28), 2);
    EXPECT_EQ(r.I32(functions[1] + 4), 1);  // ids count on
    // Without an "external" key the function's own name is used.
    EXPECT_EQ(r.Text(functions[1] + 16), "file_close");
}

TEST(PackedResources, SoundsAudioGroupsAndAudio) {
    const Packed packed = PackSample();
    const PackedReader& r = packed.reader;
    const std::vector<uint32_t> sounds = r.ChunkList("SOND");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(r.Text(sounds[0]), "snd_a");
    // snd_a gives no "kind" and gets 101; snd_stream asks for 100.
    EXPECT_EQ(r.I32(sounds[0] + 4), 101);
    // The type text is the file's extension with its dot.
    EXPECT_EQ(r.Text(sounds[0] + 8), ".wav");
    EXPECT_EQ(r.Text(sounds[0] + 12), "a.wav");
    EXPECT_FLOAT_EQ(r.F32(sounds[0] + 20), 0.5f);
    EXPECT_EQ(r.I32(sounds[0] + 28), 0);  // ag_music is group 0 of the list
    // The sound's position in the audio chunk that belongs to its group, not its position in the
    // sound list.
    EXPECT_EQ(r.I32(sounds[0] + 32), 0);
    EXPECT_EQ(r.I32(sounds[1] + 4), 100);
    EXPECT_EQ(r.I32(sounds[1] + 32), -1);  // streamed: no audio entry
    // Sound records have a fixed size and lie back to back, so the distance between two neighbours
    // checks the record size as a whole.
    EXPECT_EQ(sounds[1] - sounds[0], gamedata::kSoundRecordSize);

    const std::vector<uint32_t> groups = r.ChunkList("AGRP");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(r.Text(groups[0]), "ag_music");

    const std::vector<uint32_t> audio = r.ChunkList("AUDO");
    ASSERT_EQ(audio.size(), 1u);
    // An audio entry is a 32-bit length followed by the file's bytes. That is why the data is
    // taken from + 4 to + 16 for a length of 12.
    ASSERT_EQ(r.U32(audio[0]), 12u);
    EXPECT_EQ(std::string(r.Bytes().begin() + audio[0] + 4, r.Bytes().begin() + audio[0] + 16),
              "RIFF1234WAVE");
}

// A sound of a group other than 0 leaves the game's audio chunk for its group's own file, laid
// out as the group loader reads it: the audio chunk right after the container header.
TEST(PackedResources, GroupSoundsGoToTheirGroupFile) {
    DataFolder data;
    WriteSampleGame(data);
    // Puts a group ahead of ag_music, which turns the sound's group from 0 into 1 without touching
    // the sound's own description.
    data.Write("audiogroups/index.txt", "audiogroup_default\nag_music\n");
    const GameProject project = LoadGameProject(data.Path());
    const PackedReader game(PackGame(project));
    const std::vector<uint32_t> sounds = game.ChunkList("SOND");
    ASSERT_EQ(sounds.size(), 2u);
    // Audio numbers start again in each group file: snd_a is now in group 1 but is still entry 0
    // there.
    EXPECT_EQ(game.I32(sounds[0] + 28), 1);
    EXPECT_EQ(game.I32(sounds[0] + 32), 0);
    EXPECT_TRUE(game.ChunkList("AUDO").empty());

    const std::vector<uint8_t> file = PackAudioGroup(project, 1);
    // 16 bytes cover the container's header and the first chunk's header, 8 bytes each, so the tag
    // can be read at bytes 8 to 11.
    ASSERT_GE(file.size(), 16u);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 12), "AUDO");
    const PackedReader group(file);
    const std::vector<uint32_t> audio = group.ChunkList("AUDO");
    ASSERT_EQ(audio.size(), 1u);
    ASSERT_EQ(group.U32(audio[0]), 12u);
    EXPECT_EQ(std::string(group.Bytes().begin() + audio[0] + 4, group.Bytes().begin() + audio[0] + 16),
              "RIFF1234WAVE");
    // Group 0 lives in the game's own container and 2 lies past the two groups. Neither has a
    // file, and both give empty data instead of an error.
    EXPECT_TRUE(PackAudioGroup(project, 0).empty());
    EXPECT_TRUE(PackAudioGroup(project, 2).empty());
}

// Pixels of a page entry's rectangle, decoded from the TXTR image it names.
Image EntryPixels(const PackedReader& r, uint32_t entry) {
    // A page entry begins with the place on the page: x, y, width and height, 16 bits each. The
    // position inside the full frame comes later in the entry.
    const uint16_t x = r.U16(entry), y = r.U16(entry + 2), w = r.U16(entry + 4), h = r.U16(entry + 6);
    const uint16_t page = r.U16(entry + gamedata::kPageEntryTextureAt);
    const std::vector<uint32_t> textures = r.ChunkList("TXTR");
    // Checked before indexing, so a wrong entry offset ends in an exception that names the cause.
    if (page >= textures.size()) throw std::out_of_range("bad texture index");
    // Reads the data offset from the second word of the texture record. Games in the layer format
    // keep it one word later, so this helper does not fit them.
    const uint32_t data = r.U32(textures[page] + 4);
    // The data is cut at the end of the chunk, not of the page, so for an earlier page the pages
    // after it follow the PNG. Decoding has to stop at the image's own end.
    const uint32_t end = r.Chunk("TXTR") + r.ChunkLength("TXTR");
    const Image image =
        DecodePng(std::vector<uint8_t>(r.Bytes().begin() + data, r.Bytes().begin() + end), "texture page");
    Image part;
    part.width = w;
    part.height = h;
    // Copies the rectangle row by row, four bytes a pixel. On a 16-wide page, a rectangle at x 2,
    // y 1 starts at byte (1 * 16 + 2) * 4 = 72.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w * 4; ++col)
            part.rgba.push_back(image.rgba[(size_t(y + row) * size_t(image.width) + x) * 4 + size_t(col)]);
    return part;
}

TEST(PackedResources, SpriteFramesAreCutToTheirPixelsWithTheirOffsets) {
    DataFolder data;
    WriteSampleGame(data);
    GameProject project = LoadGameProject(data.Path());
    ASSERT_GE(project.sprites.size(), 2u);
    // A 6 x 4 glyph whose pixels fill columns 2 to 3 of rows 1 to 2, and an empty frame.
    Image glyph = Solid(6, 4, 50, 0);
    // Only alpha changes: the colours of the surrounding pixels stay, so the cut has to go by
    // transparency and not by colour.
    for (int y = 1; y <= 2; ++y)
        for (int x = 2; x <= 3; ++x) glyph.rgba[size_t(y * 6 + x) * 4 + 3] = 255;
    // Frames are replaced in the loaded project, which avoids writing image files and shows that
    // packing takes its pixels from the project.
    project.sprites[1].frames = {glyph, Solid(6, 4, 60, 0)};
    const PackedReader r(PackGame(project));
    const uint32_t b = r.ChunkList("SPRT")[1];
    ASSERT_EQ(r.I32(b + 56), 2);
    // The first frame shrinks to its 2 x 2 visible pixels, placed at (2, 1). The empty frame has
    // nothing to keep, but still gets a 1 x 1 entry at (0, 0) so that its entry has a size.
    const struct { uint16_t sourceW, sourceH, targetX, targetY; } expected[] = {{2, 2, 2, 1}, {1, 1, 0, 0}};
    for (uint32_t frame = 0; frame < 2; ++frame) {
        // The frame count is at + 56 and the page entry offsets follow it, 4 bytes per frame.
        const uint32_t entry = r.U32(b + 60 + 4 * frame);
        const auto& e = expected[frame];
        EXPECT_EQ(r.U16(entry + 4), e.sourceW) << frame;
        EXPECT_EQ(r.U16(entry + 6), e.sourceH) << frame;
        EXPECT_EQ(r.U16(entry + 8), e.targetX) << frame;
        EXPECT_EQ(r.U16(entry + 10), e.targetY) << frame;
        // The size drawn equals the size on the page, so the cut pixels are not scaled.
        EXPECT_EQ(r.U16(entry + 12), e.sourceW) << frame;
        EXPECT_EQ(r.U16(entry + 14), e.sourceH) << frame;
        EXPECT_EQ(r.U16(entry + 16), 6) << frame;  // the frame's full size
        EXPECT_EQ(r.U16(entry + 18), 4) << frame;
    }
    const Image cut = EntryPixels(r, r.U32(b + 60));
    // Pixel (x, y) of the cut must be pixel (x + 2, y + 1) of the frame. Cut pixel (0, 0) is frame
    // pixel 1 * 6 + 2 = 8, which starts at byte 32.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(cut.rgba[size_t(y * 2 + x) * 4 + size_t(c)],
                          glyph.rgba[size_t((y + 1) * 6 + x + 2) * 4 + size_t(c)]);
}

TEST(PackedResources, SpritesLieOnTexturePagesWithTheirMasks) {
    const Packed packed = PackSample();
    const PackedReader& r = packed.reader;
    const std::vector<uint32_t> sprites = r.ChunkList("SPRT");
    ASSERT_EQ(sprites.size(), 2u);
    const uint32_t a = sprites[0];
    EXPECT_EQ(r.Text(a), "spr_a");
    EXPECT_EQ(r.I32(a + 4), 5);
    EXPECT_EQ(r.I32(a + 8), 4);
    // Automatic box: the transparent corner pixel of frame 0 is covered by frame 1.
    EXPECT_EQ(r.I32(a + 12), 0);  // left
    // The edges are inclusive: a frame 5 pixels wide and 4 high has its right edge at 4 and its
    // bottom edge at 3.
    EXPECT_EQ(r.I32(a + 16), 4);  // right
    EXPECT_EQ(r.I32(a + 20), 3);  // bottom
    EXPECT_EQ(r.I32(a + 24), 0);  // top
    EXPECT_EQ(r.I32(a + 28), 1);  // transparent
    EXPECT_EQ(r.I32(a + 40), 0);  // automatic
    EXPECT_EQ(r.I32(a + 44), 1);  // precise
    EXPECT_EQ(r.I32(a + 48), 2);
    EXPECT_EQ(r.I32(a + 52), 3);
    ASSERT_EQ(r.I32(a + 56), 2);
    const uint32_t pages = r.Chunk("TPAG");
    const uint32_t pagesEnd = pages + r.ChunkLength("TPAG");
    for (int frame = 0; frame < 2; ++frame) {
        const uint32_t entry = r.U32(a + 60 + 4 * uint32_t(frame));
        // The offsets must point at whole entries inside the TPAG chunk, not just at readable
        // bytes somewhere in the container.
        ASSERT_GE(entry, pages);
        ASSERT_LE(entry + gamedata::kPageEntrySize, pagesEnd);
        // The transparent corner does not shrink frame 0, because other visible pixels still reach
        // all four edges.
        EXPECT_EQ(r.U16(entry + 4), 5);
        EXPECT_EQ(r.U16(entry + 6), 4);
        EXPECT_EQ(r.U16(entry + 16), 5);
        EXPECT_EQ(r.U16(entry + 18), 4);
        const Image pixels = EntryPixels(r, entry);
        const Image expected = Solid(5, 4, frame == 0 ? 10 : 20);
        EXPECT_EQ(pixels.rgba[4], expected.rgba[4]) << frame;
        // The comparison starts at byte 8, the third pixel. Pixel 0 cannot be compared with Solid,
        // since its alpha was cleared in frame 0; the line above checks the red of pixel 1.
        EXPECT_EQ(std::vector<uint8_t>(pixels.rgba.begin() + 8, pixels.rgba.end()),
                  std::vector<uint8_t>(expected.rgba.begin() + 8, expected.rgba.end()));
    }
    // One mask per frame of a precise sprite: one byte per row of 5 pixels.
    ASSERT_EQ(r.U32(a + 68), 2u);
    // The leftmost pixel is the highest bit and the row is filled up with zero bits: 01111000 is
    // 0x78 with the first pixel transparent, and 11111000 is 0xF8 with all five set.
    EXPECT_EQ(r.Bytes()[a + 72], 0x78);  // frame 0, row 0: first pixel transparent
    EXPECT_EQ(r.Bytes()[a + 73], 0xF8);
    EXPECT_EQ(r.Bytes()[a + 76], 0xF8);  // frame 1, row 0
    // Sprite records keep to 4-byte steps, however many bytes the masks before them take.
    EXPECT_EQ((sprites[1] - a) % 4, 0u);

    const uint32_t b = sprites[1];
    // A manual box is mode 2, where the automatic one of spr_a is mode 0.
    EXPECT_EQ(r.I32(b + 40), 2);
    EXPECT_EQ(r.I32(b + 12), 1);
    EXPECT_EQ(r.I32(b + 16), 3);
    EXPECT_EQ(r.I32(b + 20), 4);
    EXPECT_EQ(r.I32(b + 24), 2);
    EXPECT_EQ(r.U32(b + 64), 1u);  // one mask of 9 rows of 2 bytes
    // Nine set pixels need a full byte and the highest bit of the next. Row 0 is full although the
    // manual box starts at row 2, so the box does not limit the mask.
    EXPECT_EQ(r.Bytes()[b + 68], 0xFF);
    EXPECT_EQ(r.Bytes()[b + 69], 0x80);
}

// The filter type of each row of an 8-bit RGBA PNG, from its inflated image data.
std::vector<uint8_t> RowFilters(const std::vector<uint8_t>& png) {
    // PNG stores its numbers big-endian, unlike the container, so the reader's U32 cannot be used
    // here. The at() calls throw if the data ends early.
    const auto be32 = [&](size_t at) {
        return uint32_t(png.at(at)) << 24 | uint32_t(png.at(at + 1)) << 16 | uint32_t(png.at(at + 2)) << 8 |
               uint32_t(png.at(at + 3));
    };
    // The header chunk comes first: 8 bytes of signature, 4 of length and 4 of tag put the width
    // at 16 and the height at 20.
    const uint32_t width = be32(16), height = be32(20);
    std::vector<uint8_t> compressed;
    // Walks the chunks. Each has 4 bytes of length, 4 of tag, the data and 4 of checksum, hence
    // the step of 12 + length.
    for (size_t at = 8; at + 8 <= png.size();) {
        const uint32_t length = be32(at);
        const std::string tag(png.begin() + long(at) + 4, png.begin() + long(at) + 8);
        // A PNG may split its image data over several IDAT chunks that form a single zlib stream,
        // so they are joined before inflating.
        if (tag == "IDAT")
            compressed.insert(compressed.end(), png.begin() + long(at) + 8,
                              png.begin() + long(at + 8 + length));
        // Stops at the end marker, so bytes that follow the image in the texture chunk are not
        // read as chunks.
        if (tag == "IEND") break;
        at += 12 + length;
    }
    // Each row is one filter byte followed by its pixels: a 5-wide RGBA row takes 1 + 20 = 21
    // bytes. This holds for 8-bit RGBA without interlacing.
    const size_t row = 1 + size_t(width) * 4;
    std::vector<uint8_t> raw(row * height);
    uLongf size = uLongf(raw.size());
    // The inflated size has to match exactly; anything else means that the row length is wrong and
    // the filter bytes would be read from the middle of pixels.
    if (uncompress(raw.data(), &size, compressed.data(), uLong(compressed.size())) != Z_OK ||
        size != raw.size())
        throw std::runtime_error("image data does not inflate");
    std::vector<uint8_t> filters;
    for (uint32_t y = 0; y < height; ++y) filters.push_back(raw[y * row]);
    return filters;
}

// The pages are written with unfiltered rows, which the game decodes without undoing any filter;
// the same page with libpng's choice of filters has some.
TEST(PackedResources, TexturePagesHaveUnfilteredRows) {
    const Packed packed = PackSample();
    const PackedReader& r = packed.reader;
    const std::vector<uint32_t> textures = r.ChunkList("TXTR");
    ASSERT_FALSE(textures.empty());
    const uint32_t end = r.Chunk("TXTR") + r.ChunkLength("TXTR");
    for (size_t i = 0; i < textures.size(); ++i) {
        const uint32_t data = r.U32(textures[i] + 4);
        // The record holds no length that is used here: a page's data runs to the start of the
        // next page's data, or to the end of the chunk for the last one.
        const uint32_t next = i + 1 < textures.size() ? r.U32(textures[i + 1] + 4) : end;
        const std::vector<uint8_t> png(r.Bytes().begin() + data, r.Bytes().begin() + next);
        const std::vector<uint8_t> filters = RowFilters(png);
        ASSERT_FALSE(filters.empty());
        // Filter type 0 is "none", so the number of zeros has to equal the number of rows.
        EXPECT_EQ(std::count(filters.begin(), filters.end(), 0), long(filters.size())) << "page " << i;
        // The counter-check: the same pixels encoded by the ordinary encoder must show at least
        // one filtered row. Without it, a RowFilters that found zeros everywhere would go
        // unnoticed.
        const std::vector<uint8_t> chosen = RowFilters(EncodePng(DecodePng(png, "texture page")));
        EXPECT_NE(std::count(chosen.begin(), chosen.end(), 0), long(chosen.size())) << "page " << i;
    }
}

TEST(PackedResources, BackgroundsAndFonts) {
    const Packed packed = PackSample();
    const PackedReader& r = packed.reader;
    const std::vector<uint32_t> backgrounds = r.ChunkList("BGND");
    ASSERT_EQ(backgrounds.size(), 2u);
    EXPECT_EQ(r.Text(backgrounds[0]), "bg_a");
    EXPECT_EQ(r.U32(backgrounds[0] + 8), 1u);  // smooth
    // The record stores the offset of a page entry, not an index, so it can be read directly. 0
    // marks a background without an image.
    const uint32_t entry = r.U32(backgrounds[0] + 16);
    EXPECT_EQ(r.U16(entry + 16), 16);
    EXPECT_EQ(r.U16(entry + 18), 8);
    EXPECT_EQ(EntryPixels(r, entry).rgba, Solid(16, 8, 40).rgba);
    EXPECT_EQ(r.U32(backgrounds[1] + 16), 0u);
    // Also holds for the pair with and without an image: the record's size does not depend on it.
    EXPECT_EQ(backgrounds[1] - backgrounds[0], gamedata::kBackgroundRecordSize);

    const uint32_t fontChunk = r.Chunk("FONT");
    const std::vector<uint32_t> fonts = r.List(fontChunk);
    ASSERT_EQ(fonts.size(), 1u);
    const uint32_t f = fonts[0];
    EXPECT_EQ(r.Text(f), "fnt_a");
    EXPECT_EQ(r.Text(f + 4), "DejaVu Sans");
    EXPECT_EQ(r.I32(f + 8), 10);
    EXPECT_EQ(r.U32(f + 12), 1u);
    // The first character is in the low 16 bits of the word, so the upper half is masked off. The
    // last character at + 24 has a word to itself.
    EXPECT_EQ(r.U32(f + 20) & 0xFFFF, 65u);
    EXPECT_EQ(r.U32(f + 24), 66u);
    EXPECT_EQ(EntryPixels(r, r.U32(f + 28)).rgba, Solid(8, 6, 50).rgba);
    EXPECT_FLOAT_EQ(r.F32(f + 32), 1.0f);
    const std::vector<uint32_t> glyphs = r.List(f + 40);
    ASSERT_EQ(glyphs.size(), 2u);
    // A glyph record is made of 16-bit fields: the character at + 0, x at + 2, the width at + 6
    // and the shift at + 10.
    EXPECT_EQ(r.U16(glyphs[0]), 65);
    EXPECT_EQ(r.U16(glyphs[0] + 6), 4);
    EXPECT_EQ(r.U16(glyphs[0] + 10), 5);
    EXPECT_EQ(r.U16(glyphs[1] + 2), 4);
    EXPECT_EQ(r.U16(glyphs[1] + 10), 3);  // shift defaults to the width
    // The kerning count at + 14 is followed by pairs of character and amount. The amount is read
    // through int16_t, because the stored 0xFFFF means -1.
    EXPECT_EQ(r.U16(glyphs[1] + 14), 1);
    EXPECT_EQ(r.U16(glyphs[1] + 16), 65);
    EXPECT_EQ(int16_t(r.U16(glyphs[1] + 18)), -1);
    // The character code table closes the chunk.
    const uint32_t table = fontChunk + r.ChunkLength("FONT") - gamedata::kFontCodeTableSize;
    // Two bytes per character code: 65 maps to itself, while 200 maps to a question mark.
    EXPECT_EQ(r.U16(table + 2 * 65), 65);
    EXPECT_EQ(r.U16(table + 2 * 200), '?');
}

TEST(PackedResources, TheLayerFormatAddsTileSetsVectorSpritesAndItsTextureAndHeaderWords) {
    DataFolder data;
    WriteSampleGame(data);
    // "major_version" 2 selects the layer format. It changes the header, background, sprite and
    // texture records, which is why this test does not share PackSample.
    data.Write("game.json", R"({"project_name": "Sample", "major_version": 2, "game_speed": 50,
        "room_order": ["rm_b", "rm_a"], "global_init": ["scr_init"]})");
    // "frame_time" is given as text to carry 64 bits: 0x100000002 is stored as low word 2 and high
    // word 1. The four ids are two tiles of two frames.
    data.Write("backgrounds/bg_a.json", R"({"image": "bg.png", "tile_set": {"tile_width": 7, "tile_height": 6,
        "border_x": 1, "border_y": 2, "columns": 2, "frames": 2, "frame_time": "0x100000002",
        "ids": [0, 0, 1, 3]}})");
    data.Write("sprites/spr_b.json", R"({"vector": "b.vqs", "origin": [4, 5]})");
    const std::vector<uint8_t> vector = TestVectorData();
    data.Write("sprites/b.vqs", std::string(vector.begin(), vector.end()));
    const PackedReader r(PackGame(LoadGameProject(data.Path())));

    EXPECT_EQ(r.I32(r.Chunk("GEN8") + 4 * gamedata::header::kMajorVersion), 2);
    // The room order starts with its count, so the float lies at 4 bytes of count, 2 rooms of 4
    // bytes and 40 bytes more, 52 past the start.
    const uint32_t order = r.Chunk("GEN8") + 4 * uint32_t(gamedata::header::RoomOrderWord(16));
    EXPECT_FLOAT_EQ(r.F32(order + 4 + 4 * 2 + 40), 50.0f);  // after the room order and 40 bytes

    const std::vector<uint32_t> backgrounds = r.ChunkList("BGND");
    const uint32_t set = backgrounds[0];
    // The tile count at the end is not in the description: it is the 4 ids divided by 2 frames.
    // The tile set's words start at + 20, after the part that backgrounds of the older format have
    // too.
    const int32_t words[] = {2, 7, 6, 1, 2, 2, 2, 2};  // version, sizes, borders, columns, frames, count
    for (size_t i = 0; i < std::size(words); ++i) EXPECT_EQ(r.I32(set + 20 + 4 * i), words[i]) << i;
    EXPECT_EQ(r.U32(set + 56), 2u);  // frame time, low and high words
    EXPECT_EQ(r.U32(set + 60), 1u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(r.U32(set + 64 + 4 * i), (std::vector<uint32_t>{0, 0, 1, 3})[i]);
    EXPECT_EQ(r.U32(backgrounds[1] + 20), 1u);  // not a tile set

    const uint32_t sprite = r.ChunkList("SPRT")[1];
    EXPECT_EQ(r.I32(sprite + 48), 4);
    // A frame count of -1 is impossible for an ordinary sprite, so a reader can tell the extended
    // entry apart before it looks at the kind.
    EXPECT_EQ(r.I32(sprite + 56), -1);  // frames: an extended entry
    EXPECT_EQ(r.U32(sprite + 64), 1u);  // kind: vector
    EXPECT_FLOAT_EQ(r.F32(sprite + 68), 1.0f);
    EXPECT_EQ(r.U32(sprite + 76), 7u);  // layout without page entries
    // There is no byte reader, so two bytes are read and the low one is kept. Sprite data is
    // copied unchanged when it has no images to place.
    for (size_t i = 0; i < vector.size(); ++i) EXPECT_EQ(r.U16(sprite + 80 + i) & 0xFF, vector[i]) << i;

    // Texture records carry a further word before the data's offset.
    const uint32_t texture = r.ChunkList("TXTR")[0];
    EXPECT_EQ(r.U32(texture + 4), 0u);
    // The first four bytes of a PNG, 89 50 4E 47, read as one little-endian word.
    EXPECT_EQ(r.U32(r.U32(texture + 8)), 0x474E5089u);  // the page's PNG
}

// The bytes of a vector sprite file as a data folder holds them.
std::string VectorFile(const std::vector<uint8_t>& data) {
    return std::string(data.begin(), data.end());
}

// zlib-compressed bytes, as the alpha data of a JPEG image record holds them.
std::vector<uint8_t> Compressed(const std::vector<uint8_t>& bytes) {
    // compress needs room for the worst case, which compressBound gives. It then sets size to the
    // bytes really written, and the buffer is cut to that.
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress(out.data(), &size, bytes.data(), uLong(bytes.size())), Z_OK);
    out.resize(size);
    return out;
}

// An RGB JPEG written as a stream of its tables alone and a stream of the image without them.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> SplitJpeg(int width, int height,
                                                                const std::vector<uint8_t>& rgb) {
    // Uses libjpeg's support for abbreviated streams. The tables are written first and then count
    // as sent, so the image stream can leave them out. A decoder needs the first stream before the
    // second.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Has to follow jpeg_set_defaults, which would set the quality back. The highest quality keeps
    // flat colours within the small tolerance of the tests.
    jpeg_set_quality(&cinfo, 100, TRUE);
    // Null buffers make jpeg_mem_dest allocate its own, which the caller releases with free.
    // Pointers and sizes are final only when a stream has been finished, as the buffer may be
    // replaced while it grows.
    unsigned char* buffers[2] = {};
    unsigned long sizes[2] = {};
    jpeg_mem_dest(&cinfo, &buffers[0], &sizes[0]);
    jpeg_write_tables(&cinfo);
    jpeg_mem_dest(&cinfo, &buffers[1], &sizes[1]);
    // FALSE leaves out the tables that jpeg_write_tables has already sent; TRUE would repeat them
    // and make the stream complete in itself.
    jpeg_start_compress(&cinfo, FALSE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes rows without const but only reads them when compressing.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(cinfo.next_scanline) * size_t(width) * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Copies both streams before the buffers are freed.
    std::pair<std::vector<uint8_t>, std::vector<uint8_t>> split{{buffers[0], buffers[0] + sizes[0]},
                                                                {buffers[1], buffers[1] + sizes[1]}};
    std::free(buffers[0]);
    std::free(buffers[1]);
    return split;
}

// Vector data with shared JPEG tables in its header.
std::vector<uint8_t> WithJpegTables(std::vector<uint8_t> data, const std::vector<uint8_t>& tables) {
    // The highest bit of the first word marks shared tables, and the remaining bits hold their
    // length in bytes without the padding.
    const uint32_t first = 0x80000000u | uint32_t(tables.size());
    std::memcpy(data.data(), &first, 4);
    std::vector<uint8_t> padded = tables;
    // Rounds the length up to a multiple of 4, so that what follows stays aligned: 5 bytes become
    // 8, and 8 stay 8.
    padded.resize((tables.size() + 3) & ~size_t(3));
    // The tables go right behind the 8-byte header, ahead of the rest of the data.
    data.insert(data.begin() + 8, padded.begin(), padded.end());
    return data;
}

TEST(PackedResources, VectorSpriteImagesLieOnTexturePagesThatTheirRecordsName) {
    // One 3 x 2 image in each form the packer decodes, in data of each version before 8.
    Image image;
    image.width = 3;
    image.height = 2;
    // Three opaque primaries, an opaque dark pixel, a half-transparent one and an empty one, so
    // that channel order and alpha handling both show.
    image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 8, 7, 255, 0, 255, 255, 128, 0, 0, 0, 0};
    // A row of 3 indices takes 4 bytes, so the fourth value of each row is padding and not a
    // pixel.
    const std::vector<uint8_t> indices = {0, 1, 2, 0, 3, 4, 5, 0};  // rows padded to 4 bytes
    // A flat-colour JPEG whose pixels take their alpha from the alpha data.
    const std::vector<uint8_t> flat = {200, 100, 50, 200, 100, 50, 200, 100, 50,
                                       200, 100, 50, 200, 100, 50, 200, 100, 50};
    const std::vector<uint8_t> coverage = {255, 0, 128, 64, 255, 1};
    std::vector<uint8_t> flatRgba;
    for (uint8_t alpha : coverage) flatRgba.insert(flatRgba.end(), {200, 100, 50, alpha});
    std::vector<uint8_t> flatOpaque = flatRgba;
    // Without alpha data the JPEG's pixels are expected fully opaque.
    for (size_t i = 3; i < flatOpaque.size(); i += 4) flatOpaque[i] = 255;
    const auto split = SplitJpeg(3, 2, flat);
    // The GIF's index 5 lies past its five colours and is the transparent one.
    std::vector<uint8_t> gifRgba = image.rgba;
    // Byte 19 is the alpha of pixel 4. A GIF pixel is either opaque or transparent, so the
    // half-transparent pixel has to come out as 255.
    gifRgba[19] = 255;
    const std::vector<GifColorType> palette = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}, {0, 255, 255}};
    const image_fixture::GifImage gif{0, 0, 3, 2, false, {}, {0, 1, 2, 3, 4, 5}};
    // Each case gives the version and image format of the input, the bytes of that form, and the
    // pixels expected on the page. The expected pixels are the same image unless the format loses
    // something.
    const struct {
        int32_t version, format;
        std::vector<uint8_t> data, table, alpha, expected;
        int tolerance;  // per colour channel, for JPEG
    } cases[] = {
        {4, 6, image.rgba, {}, {}, image.rgba, 0},
        {5, 5, indices, image.rgba, {}, image.rgba, 0},
        {6, 3, EncodePng(image), {}, {}, image.rgba, 0},
        {6, 2, image_fixture::write_jpeg(3, 2, 3, flat), {}, Compressed(coverage), flatRgba, 3},
        {6, 0, split.second, {}, {}, flatOpaque, 3},  // after the shared tables
        {5, 4, image_fixture::write_gif(3, 2, palette, {gif}, 1, 5), {}, {}, gifRgba, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + ", format " + std::to_string(c.format));
        DataFolder data;
        WriteSampleGame(data);
        data.Write("sprites/spr_b.json", R"({"vector": "b.vqs"})");
        std::vector<uint8_t> file = TestBitmapVectorData(c.version, c.format, 3, 2, c.data, c.table, c.alpha);
        // Format 0 is the JPEG without its own tables, so it needs the shared ones in the header.
        if (c.format == 0) file = WithJpegTables(file, split.first);
        data.Write("sprites/b.vqs", VectorFile(file));
        const PackedReader r(PackGame(LoadGameProject(data.Path())));

        const uint32_t sprite = r.ChunkList("SPRT")[1];
        EXPECT_EQ(r.U32(sprite + 64), 1u);  // kind: vector
        // Layout 8 adds a list of page entries: the count at + 72 and one offset at + 76, which
        // puts the vector data at + 80.
        EXPECT_EQ(r.U32(sprite + 68), 8u);  // layout with page entries
        ASSERT_EQ(r.U32(sprite + 72), 1u);
        const uint32_t entry = r.U32(sprite + 76);
        const std::vector<uint8_t> pixels = EntryPixels(r, entry).rgba;
        ASSERT_EQ(pixels.size(), c.expected.size());
        // Alpha must match exactly even for the JPEGs, because it does not go through their lossy
        // coding. Only the three colour bytes of a pixel get the tolerance.
        for (size_t i = 0; i < pixels.size(); ++i)
            EXPECT_NEAR(pixels[i], c.expected[i], i % 4 == 3 ? 0 : c.tolerance) << "byte " << i;
        EXPECT_EQ(r.U16(entry + 8), 0u);  // placed whole: no cut
        EXPECT_EQ(r.U16(entry + 16), 3u);

        // The engine's reader takes the data as written: the image names entry 0, the fills and
        // meshes come through, gradients gain their page-entry word and meshes their fringe counts.
        std::string error;
        // The reader gets everything up to the end of the container, so the data itself has to
        // tell where it ends.
        const auto vector =
            vector_sprite_read(r.Bytes().data() + sprite + 80, r.Bytes().size() - sprite - 80, error);
        ASSERT_NE(vector, nullptr) << error;
        // Input of versions 4 to 6 is rewritten as version 8, so from here on the expectations are
        // the same for all cases but the fringe counts.
        EXPECT_EQ(vector->version, 8);
        ASSERT_EQ(vector->styles.size(), 3u);
        const VectorStyle& record = vector->styles[0];
        EXPECT_EQ(record.type, 2);
        EXPECT_EQ(record.id, 7);
        // The number counts within the sprite's own page entries, not within the whole TPAG chunk.
        EXPECT_EQ(record.page_entry, 0);
        EXPECT_EQ(record.width, 3);
        EXPECT_EQ(record.height, 2);
        const VectorFillStyle& bitmap = vector->styles[1].subshapes[0].fills[0];
        EXPECT_EQ(bitmap.kind, 3);
        EXPECT_EQ(bitmap.fill_mode, 1);
        EXPECT_EQ(bitmap.bitmap_record, 0);
        EXPECT_FLOAT_EQ(bitmap.matrix.d, 2 / kSquareTwips);
        const VectorFillStyle& gradient = vector->styles[2].subshapes[0].fills[0];
        // A gradient has the same word as a bitmap fill but names no entry, which is stored as -1.
        EXPECT_EQ(gradient.page_entry, -1);
        EXPECT_EQ(gradient.stops.size(), 2u);
        const VectorMesh& mesh = vector->styles[2].subshapes[0].meshes[0];
        EXPECT_EQ(mesh.triangles, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
        // Fringe edges exist in the input only from version 5 on, so the version 4 case has to
        // arrive with an empty list.
        EXPECT_EQ(mesh.fill_edges.size(), c.version >= 5 ? 8u : 0u);
        ASSERT_EQ(vector->frames.size(), 1u);
        ASSERT_EQ(vector->frames[0].instances.size(), 2u);
        EXPECT_EQ(vector->frames[0].instances[1].style, 2);
    }
}

TEST(PackedResources, VectorSpriteDataThePackerCannotPutOnPagesIsRefused) {
    const std::vector<uint8_t> pixels(3 * 2 * 4, 255);
    const std::vector<uint8_t> jpeg = image_fixture::write_jpeg(3, 2, 3, std::vector<uint8_t>(3 * 2 * 3, 9));
    std::vector<uint8_t> cut = TestBitmapVectorData(6, 6, 3, 2, pixels);
    // Valid data up to a point: cutting it to 200 bytes makes a reader run out in the middle.
    cut.resize(200);
    // The pixel data is 24 bytes, or 6 RGBA pixels. A 3 x 3 image needs 9 of them. Read as
    // indices, 24 bytes give 6 rows of 4, one short of the 7 asked for.
    const struct {
        std::vector<uint8_t> data;
        const char* expected;
    } cases[] = {
        {TestBitmapVectorData(6, 10, 3, 2, pixels), "format 10"},  // no such format
        {TestBitmapVectorData(6, 1, 3, 2, pixels), "not a readable JPEG"},
        {TestBitmapVectorData(6, 4, 3, 2, pixels), "not a readable GIF"},
        {TestBitmapVectorData(6, 2, 3, 2, jpeg, {}, Compressed({1, 2, 3})), "alpha data"},  // too short
        {TestBitmapVectorData(6, 6, 3, 3, pixels), "fewer than its 9"},                     // pixels missing
        {TestBitmapVectorData(6, 5, 3, 7, pixels), "fewer than its 7 rows"},
        {TestBitmapVectorData(6, 6, 0, 2, pixels), "size 0 x 2"},
        {TestBitmapVectorData(6, 3, 3, 2, pixels), "not a readable PNG"},
        {TestBitmapVectorData(8, 6, 3, 2, pixels), "as a page entry"},
        {cut, "ends inside"},
    };
    for (const auto& c : cases) {
        DataFolder data;
        WriteSampleGame(data);
        data.Write("sprites/spr_b.json", R"({"vector": "b.vqs"})");
        data.Write("sprites/b.vqs", VectorFile(c.data));
        // Loading stays outside the try block: these files must load without complaint, and the
        // error has to come from packing.
        const GameProject project = LoadGameProject(data.Path());
        try {
            PackGame(project);
            ADD_FAILURE() << c.expected << ": no error";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            // The message must name the sprite as well as the cause, since the data alone does not
            // tell which resource it came from.
            EXPECT_NE(message.find("spr_b"), std::string::npos) << message;
        }
    }
}

TEST(PackedResources, PathsScriptsGlobalInitShadersAndTimelines) {
    const Packed packed = PackSample();
    const PackedReader& r = packed.reader;
    const std::vector<uint32_t> paths = r.ChunkList("PATH");
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(r.Text(paths[0]), "path_a");
    EXPECT_EQ(r.U32(paths[0] + 4), 0u);
    EXPECT_EQ(r.U32(paths[0] + 8), 1u);
    EXPECT_EQ(r.U32(paths[0] + 12), 4u);
    ASSERT_EQ(r.U32(paths[0] + 16), 2u);
    // A point takes 12 bytes: x, y and speed. The second point therefore starts at + 32.
    EXPECT_FLOAT_EQ(r.F32(paths[0] + 20), -48.0f);
    EXPECT_FLOAT_EQ(r.F32(paths[0] + 24), 1176.0f);
    EXPECT_FLOAT_EQ(r.F32(paths[0] + 28), 100.0f);
    EXPECT_FLOAT_EQ(r.F32(paths[0] + 32), 64.0f);

    const std::vector<uint32_t> scripts = r.ChunkList("SCPT");
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(r.Text(scripts[1]), "scr_b");
    EXPECT_EQ(r.I32(scripts[1] + 4), CodeIndexOf(packed.project, "pvl_Script_scr_b"));
    const uint32_t glob = r.Chunk("GLOB");
    // GLOB holds a count and then code indices, not script indices. The index is looked up by name
    // so that the test does not depend on the order of the code list.
    EXPECT_EQ(r.U32(glob), 1u);
    EXPECT_EQ(r.I32(glob + 4), CodeIndexOf(packed.project, "pvl_Script_scr_init"));

    const std::vector<uint32_t> shaders = r.ChunkList("SHDR");
    ASSERT_EQ(shaders.size(), 1u);
    const uint32_t s = shaders[0];
    EXPECT_EQ(r.Text(s), "shd_wave");
    // The highest bit is set beside the value 1, so the word has to be compared as unsigned.
    EXPECT_EQ(r.U32(s + 4), 0x80000001u);
    EXPECT_EQ(r.U32(s + 8), 0u);  // no OpenGL ES pair
    // The sources are stored as text offsets in pairs of vertex and fragment. Pairs that the
    // description does not give stay 0.
    EXPECT_EQ(r.Text(s + 16), "void main() {}\n");
    EXPECT_EQ(r.Text(s + 20), "void main() { }\n");
    EXPECT_EQ(r.U32(s + 24), 0u);  // no HLSL
    ASSERT_EQ(r.U32(s + 40), 2u);
    EXPECT_EQ(r.Text(s + 44), "in_Position");
    EXPECT_EQ(r.Text(s + 48), "in_TextureCoord");
    // The version follows the attribute names, so its place moves with their number: 44 + 2 * 4 =
    // 52.
    EXPECT_EQ(r.U32(s + 52), 2u);  // version
    // 8 bytes for the count and one pointer, and 26 words for the record: 112 bytes in all.
    EXPECT_EQ(r.ChunkLength("SHDR"), 8u + 26 * 4);

    const std::vector<uint32_t> timelines = r.ChunkList("TMLN");
    ASSERT_EQ(timelines.size(), 1u);
    const uint32_t t = timelines[0];
    EXPECT_EQ(r.Text(t), "tl_a");
    ASSERT_EQ(r.U32(t + 4), 2u);
    // Moments are pairs of step and list offset from + 8 on. The second pair is at + 16 and + 20.
    EXPECT_EQ(r.I32(t + 16), 30);
    // A moment's code is wrapped in a list with a single action, as object events are, and the
    // action names the function by its code index.
    const std::vector<uint32_t> actions = r.List(r.U32(t + 20));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(r.I32(actions[0] + 4 * gamedata::kActionCodeWord),
              CodeIndexOf(packed.project, "pvl_Timeline_tl_a_30"));
}

TEST(PackedResources, ObjectsCarryTheirEventTables) {
    const Packed packed = PackSample();
    const PackedReader& r = packed.reader;
    const std::vector<uint32_t> objects = r.ChunkList("OBJT");
    ASSERT_EQ(objects.size(), 2u);
    // No parent is -100, not the -1 that other fields use for "none".
    EXPECT_EQ(r.I32(objects[0] + 24), -100);  // no parent
    const uint32_t o = objects[1];
    EXPECT_EQ(r.Text(o), "obj_a");
    // The sprite, parent and mask fields hold list positions: spr_b is sprite 1, while obj_parent
    // and spr_a are both number 0 of their kinds.
    EXPECT_EQ(r.I32(o + 4), 1);  // spr_b
    EXPECT_EQ(r.U32(o + 8), 1u);
    EXPECT_EQ(r.U32(o + 12), 1u);
    EXPECT_EQ(r.I32(o + 16), -5);
    EXPECT_EQ(r.I32(o + 24), 0);   // obj_parent
    EXPECT_EQ(r.I32(o + 28), 0);   // mask spr_a
    EXPECT_EQ(r.U32(o + 32), 0u);  // no physics
    EXPECT_FLOAT_EQ(r.F32(o + 68), 0.2f);
    const std::vector<uint32_t> types = r.List(o + 80);
    // There is one inner list for each event type, empty or not, so that a type number can be used
    // directly as an index.
    ASSERT_EQ(types.size(), size_t(gamedata::kObjectEventTypeCount));
    struct Expected {
        int type, subtype;
        const char* name;
    };
    // The collision's subtype is the other object's index, here 0 for obj_parent, while the
    // remaining subtypes are the numbers written in the event names.
    for (const Expected& e :
         {Expected{0, 0, "pvl_Object_obj_a_Create_0"}, Expected{3, 0, "pvl_Object_obj_a_Step_0"},
          Expected{4, 0, "pvl_Object_obj_a_Collision_0"}, Expected{7, 10, "pvl_Object_obj_a_Other_10"},
          Expected{8, 64, "pvl_Object_obj_a_Draw_64"}, Expected{9, 32, "pvl_Object_obj_a_KeyPress_32"}}) {
        const std::vector<uint32_t> events = r.List(types[size_t(e.type)]);
        ASSERT_EQ(events.size(), 1u) << e.name;
        EXPECT_EQ(r.I32(events[0]), e.subtype) << e.name;
        // The action list lies inside the event record right after the subtype, so it is read in
        // place and not through a further offset.
        const std::vector<uint32_t> actions = r.List(events[0] + 4);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(r.I32(actions[0] + 4 * gamedata::kActionCodeWord), CodeIndexOf(packed.project, e.name))
            << e.name;
    }
    EXPECT_TRUE(r.List(types[1]).empty());
}

TEST(PackedResources, RoomsWithBackgroundsViewsInstancesAndTiles) {
    const Packed packed = PackSample();
    const PackedReader& r = packed.reader;
    const std::vector<uint32_t> rooms = r.ChunkList("ROOM");
    ASSERT_EQ(rooms.size(), 2u);
    const uint32_t m = rooms[0];
    EXPECT_EQ(r.Text(m), "rm_a");
    EXPECT_EQ(r.Text(m + 4), "A");
    EXPECT_EQ(r.I32(m + 8), 240);
    EXPECT_EQ(r.I32(m + 12), 320);
    EXPECT_EQ(r.I32(m + 16), 60);
    EXPECT_EQ(r.U32(m + 24), 0x102030u);
    EXPECT_EQ(r.I32(m + 32), CodeIndexOf(packed.project, "pvl_Room_rm_a_Create"));
    // Several switches share this word, so it has to be compared as a whole.
    EXPECT_EQ(r.U32(m + 36), 1u);  // views enabled, display cleared

    // The room stores the offset of this list, so it takes two steps: U32 gives the list's place
    // and List reads it. The views, instances and tiles work the same way.
    const std::vector<uint32_t> backgrounds = r.List(r.U32(m + 40));
    // A room has 8 background slots even when it describes one. Unused slots hold -1 as the
    // background, as the check of slot 1 shows.
    ASSERT_EQ(backgrounds.size(), 8u);
    EXPECT_EQ(r.U32(backgrounds[0]), 1u);
    EXPECT_EQ(r.I32(backgrounds[0] + 8), 0);
    EXPECT_EQ(r.I32(backgrounds[0] + 16), 8);
    EXPECT_EQ(r.U32(backgrounds[0] + 20), 1u);
    EXPECT_EQ(r.U32(backgrounds[0] + 24), 0u);
    EXPECT_EQ(r.I32(backgrounds[0] + 32), 2);
    EXPECT_EQ(r.I32(backgrounds[1] + 8), -1);

    const std::vector<uint32_t> views = r.List(r.U32(m + 44));
    ASSERT_EQ(views.size(), 8u);
    EXPECT_EQ(r.I32(views[0]), 1);
    EXPECT_EQ(r.I32(views[0] + 28), 480);
    EXPECT_EQ(r.I32(views[0] + 52), 1);  // follows obj_a
    // A view that is not described still gets a default width of 640.
    EXPECT_EQ(r.I32(views[1] + 12), 640);

    const std::vector<uint32_t> instances = r.List(r.U32(m + 48));
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(r.I32(instances[0]), 10);
    EXPECT_EQ(r.I32(instances[0] + 8), 1);
    // Instance ids are given out at packing from 100000 in list order. The creation code's name
    // contains the id, so both must come from the same count.
    EXPECT_EQ(r.I32(instances[0] + 12), 100000);
    EXPECT_EQ(r.I32(instances[0] + 16), -1);
    EXPECT_EQ(r.I32(instances[1] + 12), 100001);
    EXPECT_EQ(r.I32(instances[1] + 16), CodeIndexOf(packed.project, "pvl_Room_rm_a_Instance_100001"));
    EXPECT_FLOAT_EQ(r.F32(instances[1] + 20), 2.0f);
    EXPECT_FLOAT_EQ(r.F32(instances[1] + 24), 0.5f);
    // Alpha and colour share one word with alpha on top: 0.5 of 255 is 127.5, stored as 128 or
    // 0x80, above the colour 0x0000FF.
    EXPECT_EQ(r.U32(instances[1] + 28), 0x800000FFu);
    EXPECT_EQ(r.I32(instances[1] + 36), -1);
    EXPECT_EQ(instances[1] - instances[0], 4 * gamedata::kRoomInstanceWords);

    const std::vector<uint32_t> tiles = r.List(r.U32(m + 52));
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(r.I32(tiles[0] + 8), 0);
    EXPECT_EQ(r.I32(tiles[0] + 20), 8);
    EXPECT_EQ(r.I32(tiles[0] + 28), 100);
    EXPECT_EQ(r.I32(tiles[0] + 32), 10000000);
    // A tile without its own colour or alpha is opaque white.
    EXPECT_EQ(r.U32(tiles[0] + 44), 0xFFFFFFFFu);

    EXPECT_EQ(r.I32(rooms[1] + 32), -1);
    // Ids run on through the rooms in index order, so rm_b continues after rm_a's two instances
    // although the room order puts it first.
    EXPECT_EQ(r.I32(r.List(r.U32(rooms[1] + 48))[0] + 12), 100002);
    // The first list begins directly behind the fixed part of the room record, which checks that
    // part's size.
    EXPECT_EQ(r.U32(m + 40) - m, 4 * gamedata::kRoomRecordWords);
}

TEST(PackedResources, CodeNamesMustBeUnique) {
    GameProject project;
    // The -1 is a code index not yet given out; AssignCodeIndices fills it in.
    project.scripts = {{"scr_a", -1}};
    project.objects.resize(2);
    project.objects[0].name = "obj_a";
    project.objects[0].events = {{3, 0, -1}};
    // The name resembles the start of obj_a's event function, but the object has no events and so
    // declares no code. That leaves two functions: the script's and the Step event's.
    project.objects[1].name = "obj_a_Step";
    AssignCodeIndices(project);
    EXPECT_EQ(project.code.size(), 2u);
    // A second script of the same name would lead to the same function name twice. Records find
    // code by index, but functions are told apart by name.
    project.scripts.push_back({"scr_a", -1});
    EXPECT_THROW(AssignCodeIndices(project), std::runtime_error);
}

TEST(PackedResources, RoomOrderDefaultsToEveryRoomInIndexOrder) {
    DataFolder data;
    WriteSampleGame(data);
    // Leaving the key out and giving an empty list are different things: the first means every
    // room, the second means none.
    data.Write("game.json", R"({"project_name": "Sample"})");
    EXPECT_EQ(LoadGameProject(data.Path()).header.roomOrder, (std::vector<std::string>{"rm_a", "rm_b"}));
    data.Write("game.json", R"({"project_name": "Sample", "room_order": []})");
    EXPECT_TRUE(LoadGameProject(data.Path()).header.roomOrder.empty());
}

// rm_a is 240x320 and rm_b has the default room size, 640x480.
TEST(PackedResources, WindowSizeNotGivenIsTheFirstRoomsOfTheRoomOrder) {
    // A case gives the header, the size expected and, where it matters, a different room index.
    // Width and height are filled in separately: with only the width given as 100, the height is
    // still 320 from rm_a.
    struct Case {
        const char* header;
        int32_t width, height;
        const char* rooms = "rm_a\nrm_b\n";
    };
    const Case cases[] = {
        {R"({"project_name": "S"})", 240, 320},
        {R"({"project_name": "S", "room_order": ["rm_b", "rm_a"]})", 640, 480},
        {R"({"project_name": "S", "window_width": 100})", 100, 320},
        {R"({"project_name": "S", "window_width": 100, "window_height": 50, "room_order": ["rm_b"]})", 100,
         50},
        {R"({"project_name": "S"})", 640, 480, ""},
    };
    for (const Case& c : cases) {
        DataFolder data;
        WriteSampleGame(data);
        data.Write("game.json", c.header);
        // The last case empties the room list, so there is no first room to ask and the size falls
        // back to 640 x 480.
        data.Write("rooms/index.txt", c.rooms);
        const GameProject project = LoadGameProject(data.Path());
        EXPECT_EQ(project.header.windowWidth, c.width) << c.header;
        EXPECT_EQ(project.header.windowHeight, c.height) << c.header;
        const PackedReader reader(PackGame(project));
        // Checked in the packed header too, since the size is worked out while loading and written
        // later.
        EXPECT_EQ(reader.I32(reader.Chunk("GEN8") + 4 * gamedata::header::kWindowWidth), c.width) << c.header;
        EXPECT_EQ(reader.I32(reader.Chunk("GEN8") + 4 * gamedata::header::kWindowHeight), c.height)
            << c.header;
    }
}

// The game's scripts and extension functions are called as built-ins are; anything else the
// engine lacks is refused with the list file that names it.
TEST(PackedResources, ListedBuiltinsTheEngineLacksAreRefusedWithTheirListFile) {
    const EngineBuiltins engine{{"point_direction", "instance_create"}, {"x", "image_angle"}};
    struct Case {
        const char* functions;
        const char* areaVariables;
        const char* expected;  // "": accepted
    };
    // The first case has one name of each accepted sort: a built-in, a script of the game and an
    // extension function.
    const Case cases[] = {
        {"point_direction\nscr_b\nfile_open\n", "[builtin]\nx\nimage_angle\n", ""},
        {"point_direction\npont_direction\n", "[builtin]\nx\n",
         "functions.txt: \"pont_direction\" is no built-in function the engine has"},
        {"instance_create\n", "[builtin]\nimageangle\n",
         "area.txt: \"imageangle\" is no built-in variable the engine has"},
        {"scr_none\n", "[builtin]\ny\n",
         "functions.txt: \"scr_none\" is no built-in function the engine has\n"},
    };
    for (const Case& c : cases) {
        DataFolder data;
        WriteSampleGame(data);
        data.Write("functions.txt", c.functions);
        data.Write("variables/area.txt", c.areaVariables);
        const GameProject project = LoadGameProject(data.Path());
        try {
            CheckBuiltinNames(project, engine);
            // Reached only when nothing was thrown, which is right just for the case with an empty
            // expected text.
            EXPECT_STREQ(c.expected, "") << c.functions;
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            // Needed because finding an empty text succeeds in any message: without this line, an
            // error in the accepted case would pass.
            EXPECT_NE(*c.expected, '\0') << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST(PackedResources, MalformedDescriptionsNameTheirFile) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    // Each case replaces one file of the valid sample with one that breaks a single rule, so the
    // error can come from nothing else. The expected text is a fragment, either of the rule or of
    // the file name.
    const Case cases[] = {
        {"objects/obj_a.json", R"({"events": ["Step_x"]})", "obj_a.json"},
        {"objects/obj_a.json", R"({"events": ["Jump_0"]})", "unknown event kind"},
        {"objects/obj_a.json", R"({"events": ["Collision_obj_none"]})", "unknown object"},
        {"objects/obj_a.json", R"({"events": ["Step_0", "Step_0"]})", "listed twice"},
        {"objects/obj_a.json", R"({"sprite": "spr_none"})", "unknown sprite"},
        {"objects/obj_a.json", R"({"depht": 3})", "unknown key \"depht\""},
        {"objects/obj_a.json", R"({"depth": "deep"})", "depth: expected an integer"},
        {"objects/obj_a.json", R"({"visible": 1})", "true or false"},
        {"objects/obj_a.json", R"({"depth": 5000000000})", "\"depth\" is out of range"},
        {"objects/obj_a.json", R"({"events": [)", "obj_a.json"},
        {"rooms/rm_a.json", R"({"instances": [{"x": 1}]})", "rm_a.json"},
        {"rooms/rm_a.json", R"({"views": [{}, {}, {}, {}, {}, {}, {}, {}, {}]})", "at most 8 views"},
        {"rooms/rm_a.json", R"({"tiles": [{"background": "bg_a", "source": [1, 2]}]})", "needs 4 numbers"},
        {"sprites/spr_a.json", R"({"frames": ["missing.png"]})", "missing.png"},
        {"sprites/spr_a.json", R"({"frames": ["a0.png", "b.png"]})", "differs in size"},
        {"sprites/spr_a.json", R"({"frames": ["a0.png"], "bbox_mode": "manual"})", "needs \"bbox\""},
        {"sprites/spr_a.json", R"({"frames": ["../a0.png"]})", "spr_a.json"},
        {"sprites/a0.png", "not an image", "a0.png"},
        {"backgrounds/bg_a.json", R"({"image": "bg.png", "tile_set": {"tile_width": 8, "ids": [0]}})",
         "tile sizes"},
        {"backgrounds/bg_a.json",
         R"({"image": "bg.png", "tile_set": {"tile_width": 8, "tile_height": 8, "frames": 2, "ids": [0, 1, 2]}})",
         "whole frames"},
        {"sprites/spr_a.json", R"({"vector": "missing.vqs"})", "missing.vqs"},
        {"timelines/tl_a.json", R"({"moments": [30, 0]})", "ascending"},
        {"fonts/fnt_a.json", R"({"glyphs": [{"char": 66}, {"char": 65}]})", "ascending"},
        {"sounds/snd_a.json", R"({"file": "a.wav", "group": "ag_none"})", "unknown audio group"},
        {"extensions/ext_files.json", R"({"files": [{"kind": "driver"}]})", "library or script"},
        {"shaders/shd_wave.json", R"({"glsl": {"vertex": "wave.vsh"}})", "needs \"fragment\""},
        {"options.json", R"({"flags": "lots"})", "options.json"},
        {"game.json", R"({"project_name": "S", "global_init": ["scr_none"]})", "global_init"},
        {"game.json", R"({"project_name": "S", "room_order": ["rm_none"]})", "room_order"},
        {"scripts/index.txt", "scr_init\nscr_init\n", "listed twice"},
        {"paths/index.txt", "path_a\npath_missing\n", "path_missing.json"},
        {"objects/index.txt", "obj_parent\nobj-a\n", "\"obj-a\" is not a resource name"},
        {"rooms/index.txt", "rm_a\n1rm\n", "\"1rm\" is not a resource name"},
    };
    for (const Case& c : cases) {
        DataFolder data;
        WriteSampleGame(data);
        data.Write(c.file, c.text);
        try {
            LoadGameProject(data.Path());
            // Loading without an error is a failure as well; otherwise a dropped check would let
            // its case pass silently.
            ADD_FAILURE() << c.file << " " << c.text << ": no error";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            const std::string file = fs::path(c.file).filename().string();
            // The message has to lead to a place to look: the changed file itself, or an index
            // file.
            EXPECT_TRUE(message.find(file) != std::string::npos ||
                        message.find("index.txt") != std::string::npos)
                << message;
        }
    }
}

// Files a description names come from beside it first, then from the generated content.
TEST(PackedResources, ArtAndSoundFilesFallBackToTheGeneratedContent) {
    DataFolder data, content;
    WriteSampleGame(data);
    // spr_b_0.png exists only in the content folder, under the same sprites/ subfolder, so finding
    // it there proves the fallback.
    data.Write("sprites/spr_b.json", R"({"frames": ["spr_b_0.png"], "size": [3, 2]})");
    content.WritePng("sprites/spr_b_0.png", Solid(3, 2, 61));
    data.Write("backgrounds/bg_none.json", R"({"image": "bg_none.png", "size": [4, 4]})");
    content.WritePng("backgrounds/bg_none.png", Solid(4, 4, 62));
    content.WritePng("backgrounds/bg.png", Solid(2, 2, 63));  // data/ holds bg.png: it wins
    data.Write("sounds/snd_a.json", R"({"file": "snd_a.wav"})");
    content.Write("sounds/snd_a.wav", "RIFF0000WAVEgenerated");

    // The second argument is the content folder. The other tests of this kind leave it out and see
    // only the data folder.
    const GameProject project = LoadGameProject(data.Path(), content.Path());
    ASSERT_EQ(project.sprites.size(), 2u);
    EXPECT_EQ(project.sprites[1].frames[0].rgba, Solid(3, 2, 61).rgba);
    EXPECT_EQ(project.backgrounds[1].image.rgba, Solid(4, 4, 62).rgba);
    // 16 x 8 with red 40 is the image from the data folder; the 2 x 2 one with red 63 must not
    // replace it.
    EXPECT_EQ(project.backgrounds[0].image.rgba, Solid(16, 8, 40).rgba);
    ASSERT_FALSE(project.audio.empty());
    EXPECT_EQ(std::string(project.audio[0].begin(), project.audio[0].end()), "RIFF0000WAVEgenerated");
}

TEST(PackedResources, MissingOrMisSizedArtIsAnErrorNamingTheFile) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    // The cases cover a file found in neither folder, a size that differs from the pixels, a size
    // without an image, and a path that leaves the folder.
    const Case cases[] = {
        {"sprites/spr_b.json", R"({"frames": ["spr_b_0.png", "spr_b_1.png"], "size": [3, 2]})",
         "spr_b_1.png"},
        {"sprites/spr_b.json", R"({"frames": ["spr_b_0.png"], "size": [3, 3]})", "not the \"size\" 3x3"},
        {"sprites/spr_b.json", R"({"frames": ["spr_b_0.png"], "size": [3]})", "needs 2 numbers"},
        {"backgrounds/bg_none.json", R"({"image": "bg.png", "size": [16, 9]})", "bg.png is 16x8"},
        {"backgrounds/bg_none.json", R"({"size": [16, 8]})", "needs \"image\""},
        {"sounds/snd_a.json", R"({"file": "snd_missing.wav"})", "snd_missing.wav"},
        {"sounds/snd_a.json", R"({"file": "../a.wav"})", "not a file beside"},
    };
    for (const Case& c : cases) {
        DataFolder data, content;
        WriteSampleGame(data);
        // Just the first frame exists, at 3 x 2. The case with two frames must therefore fail on
        // the second, and the one asking for 3 x 3 on the size.
        content.WritePng("sprites/spr_b_0.png", Solid(3, 2, 61));
        data.Write(c.file, c.text);
        try {
            LoadGameProject(data.Path(), content.Path());
            ADD_FAILURE() << c.text << ": no error";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            // Besides the cause, the message must name the description that asked for the file.
            EXPECT_NE(message.find(fs::path(c.file).filename().string()), std::string::npos) << message;
        }
    }
    // Without a content folder, generated files are not found.
    DataFolder data;
    WriteSampleGame(data);
    data.Write("sprites/spr_b.json", R"({"frames": ["spr_b_0.png"], "size": [3, 2]})");
    EXPECT_THROW(LoadGameProject(data.Path()), std::runtime_error);
}

TEST(TexturePacker, FillsSeveralPagesWithoutOverlap) {
    std::vector<Image> images;
    // Sizes run from 20 x 30 to 31 x 19, 7354 pixels together. A 64 x 64 page holds 4096, so a
    // single page cannot be enough. Red carries the image's number.
    for (int i = 0; i < 12; ++i) images.push_back(Solid(20 + i, 30 - i, uint8_t(i)));
    std::vector<const Image*> pointers;
    // Addresses are taken only once the vector is complete, because growing it would move the
    // images.
    for (const Image& image : images) pointers.push_back(&image);
    const PackedPages packed = PackTexturePages(pointers, 64);
    ASSERT_GT(packed.pages.size(), 1u);
    for (const Image& page : packed.pages) {
        EXPECT_LE(page.width, 64);
        // A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is
        // 32.
        EXPECT_EQ(page.width & (page.width - 1), 0);
        EXPECT_EQ(page.height & (page.height - 1), 0);
    }
    for (size_t i = 0; i < images.size(); ++i) {
        const PagePlacement& a = packed.placements[i];
        const Image& page = packed.pages[size_t(a.page)];
        EXPECT_LE(a.x + a.width, page.width);
        EXPECT_LE(a.y + a.height, page.height);
        // The first pixel at the placement must carry the image's number, which shows that the
        // image was copied to the place reported for it.
        EXPECT_EQ(page.rgba[(size_t(a.y) * size_t(page.width) + a.x) * 4], uint8_t(i));
        // Starting at i + 1 compares each pair once and never an image with itself.
        for (size_t j = i + 1; j < images.size(); ++j) {
            const PagePlacement& b = packed.placements[j];
            // Two rectangles are apart if one ends at or before the start of the other in either
            // direction. Touching edges are allowed, so no gap is required.
            const bool apart = a.page != b.page || a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(TexturePacker, RejectsAnImageLargerThanAPage) {
    // 70 pixels exceed the 64 of a page in width alone; the height would fit.
    Image big = Solid(70, 4, 1);
    // The packer knows an image only by its pixels and this source name, so the error has to use
    // it to say which file is too large.
    big.source = "big.png";
    try {
        PackTexturePages({&big}, 64);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("big.png"), std::string::npos);
    }
}

}  // namespace
