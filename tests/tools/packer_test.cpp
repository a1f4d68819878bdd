/*
 * Packs a small in-memory project with PackGame, opens the bytes again with FormContainer and
 * checks what a loader would find: the chunk order, the header words and the string table. The
 * same container checks then run on the built game's own data file. The other tests cover the text
 * side of the packer: variable lists parsed into a GameProject, the header and descriptor source
 * generated from it, and event names split into type and subtype. Positions in a chunk are counted
 * from its offset, where 8 bytes come before the chunk's contents.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/data/form_container.h"
#include "engine/data/game_data_format.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"
#include "tools/packer/resource_reader.h"

namespace {

namespace hdr = gamedata::header;

// The room order skips rm_b and runs against the room list, so a packer that wrote positions or
// the plain room list instead of indices would give different words: rm_c must come out as 2 and
// rm_a as 0.
GameProject SampleProject() {
    GameProject project;
    project.header.projectName = "SampleGame";
    project.header.displayName = "Sample Game";
    project.header.fileName = "sample";
    project.header.gameId = 77;
    project.header.infoFlags = 0x894;
    project.header.windowWidth = 240;
    project.header.windowHeight = 320;
    project.rooms = {"rm_a", "rm_b", "rm_c"};
    project.header.roomOrder = {"rm_c", "rm_a"};
    return project;
}

// Word 0 lies 8 bytes past the chunk's offset, so word 32 is read at offset + 136. The form must
// hold a GEN8 chunk, because the found pointer is used directly; tests open the form and compare
// the chunk order first. A failed read is reported here, and the test goes on with whatever value
// holds.
uint32_t HeaderWord(const FormContainer& form, int word) {
    const FormChunk* header = form.Find(gamedata::MakeTag("GEN8"));
    uint32_t value = 0;
    EXPECT_TRUE(form.ReadU32(header->offset + 8 + 4 * word, value));
    return value;
}

// A text's header word holds a position in the whole form, not in the chunk, so it goes to
// ReadText unchanged. That position is the first character, 4 bytes after the text's length word.
std::string HeaderText(const FormContainer& form, int word) {
    std::string text;
    EXPECT_TRUE(form.ReadText(HeaderWord(form, word), text));
    return text;
}

// The sizes are asserted first because the loop indexes both lists with one counter. A fatal
// assertion in a helper leaves only the helper, so the calling test still runs its later checks.
void ExpectChunkOrder(const FormContainer& form) {
    ASSERT_EQ(form.Chunks().size(), gamedata::kChunkOrder.size());
    for (size_t i = 0; i < form.Chunks().size(); ++i)
        EXPECT_EQ(gamedata::TagText(form.Chunks()[i].tag), gamedata::kChunkOrder[i]);
}

TEST(Packer, WritesEveryChunkInFileOrderWithAHeaderTheLoaderReads) {
    const std::vector<uint8_t> bytes = PackGame(SampleProject());
    FormContainer form;
    ASSERT_TRUE(form.Open(bytes.data(), bytes.size())) << form.Error();
    ExpectChunkOrder(form);

    // Only the low 16 bits are compared. The shift binds tighter than the or, so the expected
    // value is 16 * 256 + 1 = 4097: 1 in the lowest byte and 16 in the one above it.
    EXPECT_EQ(HeaderWord(form, hdr::kVersionWord) & 0xFFFF, 16u << 8 | 1u);
    EXPECT_EQ(HeaderWord(form, hdr::kMajorVersion), 1u);
    EXPECT_EQ(HeaderWord(form, hdr::kWindowWidth), 240u);
    EXPECT_EQ(HeaderWord(form, hdr::kWindowHeight), 320u);
    EXPECT_EQ(HeaderWord(form, hdr::kInfoFlags), 0x894u);
    EXPECT_EQ(HeaderWord(form, hdr::kGameId), 77u);
    EXPECT_EQ(HeaderText(form, hdr::kProjectName), "SampleGame");
    EXPECT_EQ(HeaderText(form, hdr::kDisplayName), "Sample Game");
    // SampleProject sets no configuration name, so this text has to come from a default.
    EXPECT_EQ(HeaderText(form, hdr::kConfigName), "Default");

    // Version 16 keeps the room order at word 32, and the chunk ends after it.
    const int order = hdr::RoomOrderWord(16);
    EXPECT_EQ(order, 32);
    EXPECT_EQ(HeaderWord(form, order), 2u);
    EXPECT_EQ(HeaderWord(form, order + 1), 2u);  // rm_c
    EXPECT_EQ(HeaderWord(form, order + 2), 0u);  // rm_a
    // The count sits at word 32 and the two rooms at 33 and 34, so the contents are 35 words, or
    // 140 bytes. The chunk's length leaves out the 8 bytes before them.
    EXPECT_EQ(form.Find(gamedata::MakeTag("GEN8"))->length, uint32_t(4 * (order + 3)));
}

// The table is a count word followed by one position per text, each pointing at the text's length
// word rather than its characters. The loop therefore adds 4 before reading, and the last check
// takes 4 from the header's position to get back to the entry.
TEST(Packer, StringTableListsEachTextOnceByItsLengthWord) {
    const std::vector<uint8_t> bytes = PackGame(SampleProject());
    FormContainer form;
    ASSERT_TRUE(form.Open(bytes.data(), bytes.size()));
    const FormChunk* strings = form.Find(gamedata::MakeTag("STRG"));
    ASSERT_NE(strings, nullptr);
    uint32_t count = 0;
    ASSERT_TRUE(form.ReadU32(strings->offset + 8, count));
    EXPECT_EQ(count, 8u);  // file, config, project and display names; two option pairs
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entry = 0;
        ASSERT_TRUE(form.ReadU32(strings->offset + 12 + 4 * i, entry));
        std::string text;
        EXPECT_TRUE(form.ReadText(entry + 4, text));
        EXPECT_FALSE(text.empty());
    }
    // The project name is the third entry, so its position is read 8 bytes after the first one,
    // which lies at offset + 12.
    EXPECT_EQ(HeaderWord(form, hdr::kProjectName) - 4, [&] {
        uint32_t e = 0;
        form.ReadU32(strings->offset + 12 + 8, e);
        return e;
    }());
}

TEST(Packer, BuiltGameDataIsAWellFormedContainer) {
    std::ifstream in(GAME_FORM_PATH, std::ios::binary);
    ASSERT_TRUE(in) << GAME_FORM_PATH;
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function named bytes instead of a vector. Stream buffer iterators also keep whitespace
    // bytes, which formatted reading would skip.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FormContainer form;
    ASSERT_TRUE(form.Open(bytes.data(), bytes.size())) << form.Error();
    ExpectChunkOrder(form);
    EXPECT_EQ(HeaderWord(form, hdr::kVersionWord) >> 8 & 0xFF, 16u);
    EXPECT_EQ(HeaderWord(form, hdr::kWindowWidth), 240u);
    EXPECT_EQ(HeaderWord(form, hdr::kWindowHeight), 320u);
    // The game's options: flag layout with two runner pairs, 80 bytes.
    const FormChunk* options = form.Find(gamedata::MakeTag("OPTN"));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->length, 80u);
    uint32_t flags = 0;
    // Offset + 16 is the third word of the contents: 8 bytes before the contents, then two words
    // of 4.
    ASSERT_TRUE(form.ReadU32(options->offset + 16, flags));
    EXPECT_EQ(flags, 0xCC7A04u);
}

// Slots run on through the sections: hp 0 and timer 1 from the instance list, score 2 from the
// globals, room_speed 3 from the built-ins. Functions count separately from 0. The descriptor
// source repeats the slots of user variables but gives a built-in variable -1.
TEST(Packer, VariableListSharesOneSlotNumberingWithTheGameCode) {
    GameProject project = SampleProject();
    ParseVariableList("[instance]\nhp # hit points\ntimer\n[global]\nscore\n[builtin]\nroom_speed\n",
                      project);
    // The text after # is dropped along with the space before it, so the name is exactly "hp".
    ASSERT_EQ(project.instanceVariables, (std::vector<std::string>{"hp", "timer"}));
    ASSERT_EQ(project.globalVariables, (std::vector<std::string>{"score"}));
    project.functions = {"floor", "cos"};
    project.code = {{"pvl_Script_scr_a", CodeKind::Script},
                    {"pvl_Object_obj_b_Create_0", CodeKind::ObjectEvent},
                    {"pvl_Room_rm_a_Create", CodeKind::Event}};

    const std::string header = GenerateVariablesHeader(project);
    EXPECT_NE(header.find("inline constexpr UserVariableRecord hp{0};"), std::string::npos);
    EXPECT_NE(header.find("inline constexpr UserVariableRecord score{2};"), std::string::npos);
    EXPECT_NE(header.find("inline constexpr BuiltinVariableRecord room_speed{3, \"room_speed\"};"),
              std::string::npos);
    EXPECT_NE(header.find("inline constexpr int floor = 0;"), std::string::npos);
    // A trigonometric built-in's record carries its answer, which compiled code calls in place.
    EXPECT_NE(header.find("inline constexpr FunctionRecord cos{1, trig_builtins::cos_of_real};"),
              std::string::npos);
    // Resources by index, scripts declared for calls across files.
    project.scripts = {{"scr_a"}, {"scr_b"}};
    // The header is generated again because the first one was made before the project had scripts.
    const std::string withScripts = GenerateVariablesHeader(project);
    EXPECT_NE(withScripts.find("inline constexpr int32_t scr_b = 1;"), std::string::npos);
    EXPECT_NE(withScripts.find(
                  "ScriptValue& pvl_Script_scr_a(CInstance*, CInstance*, ScriptValue&, int, ScriptValue**);"),
              std::string::npos);

    const std::string source = GenerateDescriptorSource(project);
    EXPECT_NE(source.find("{\"score\", 2}"), std::string::npos);
    EXPECT_NE(source.find("{\"room_speed\", -1}"), std::string::npos);
    // Code index order is the table order; each entry fills the routine of its kind, an event's
    // with its run entry.
    const auto script = source.find("{\"pvl_Script_scr_a\", nullptr, &pvl_Script_scr_a}");
    const auto event = source.find(
        "{\"pvl_Object_obj_b_Create_0\", &pvl_Object_obj_b_Create_0, nullptr, "
        "&pvl_Object_obj_b_Create_0_run}");
    EXPECT_NE(source.find("void pvl_Object_obj_b_Create_0_run(InstanceRun& run);"), std::string::npos);
    EXPECT_NE(source.find("{\"pvl_Room_rm_a_Create\", &pvl_Room_rm_a_Create, nullptr}"), std::string::npos);
    // A plain Event gets no run entry, so that name may appear nowhere in the source, neither
    // declared nor in the table.
    EXPECT_EQ(source.find("pvl_Room_rm_a_Create_run"), std::string::npos);
    // Both positions must be real before they are compared: npos is the largest value, so a
    // missing event entry would pass the less-than check.
    ASSERT_NE(script, std::string::npos);
    ASSERT_NE(event, std::string::npos);
    EXPECT_LT(script, event);
}

// Only a whole name that is a keyword changes: try becomes try_, while trying stays. The
// descriptor keeps the name as listed.
TEST(Packer, VariableNamedLikeAKeywordGetsAnUnderscoreInCodeOnly) {
    GameProject project;
    ParseVariableList("[instance]\ntry\ntrying\n", project);
    const std::string header = GenerateVariablesHeader(project);
    EXPECT_NE(header.find("inline constexpr UserVariableRecord try_{0};"), std::string::npos);
    EXPECT_NE(header.find("inline constexpr UserVariableRecord trying{1};"), std::string::npos);
    EXPECT_NE(GenerateDescriptorSource(project).find("{\"try\", 0}"), std::string::npos);
}

TEST(Packer, VariableListRejectsDuplicatesAndStrayLines) {
    // The three texts break one rule each: a name in two sections, a name before any section, and
    // an unknown section. Each gets a fresh project, so no failure can come from names left by the
    // text before.
    for (const char* text : {"[instance]\nhp\n[global]\nhp\n", "hp\n", "[locals]\nx\n"}) {
        GameProject project;
        EXPECT_THROW(ParseVariableList(text, project), std::runtime_error) << text;
    }
}

// A name repeated in its own section adds nothing, and new names go to the end of that section.
// Since globals are numbered after instance variables, timer moves score from slot 1 to 2, so code
// must be generated only after every list is parsed.
TEST(Packer, VariableListsOfSeveralFilesShareSlots) {
    GameProject project;
    ParseVariableList("[instance]\nhp\n[global]\nscore\n", project);
    ParseVariableList("[instance]\nhp\ntimer\n[global]\nscore\nlives\n", project);
    EXPECT_EQ(project.instanceVariables, (std::vector<std::string>{"hp", "timer"}));
    EXPECT_EQ(project.globalVariables, (std::vector<std::string>{"score", "lives"}));
    // A second list may not move a name to another section.
    EXPECT_THROW(ParseVariableList("[global]\nhp\n", project), std::runtime_error);
}

// An event's subtype is a number, a collision's an object, and a key's or an event number's the
// engine's constant for it; anything else is refused with the file and the event.
TEST(Packer, EventSubtypesAreNumbersObjectsOrTheEnginesConstants) {
    // A collision's subtype is the object's index in this list, which makes obj_b 1.
    const std::vector<std::string> objects = {"obj_a", "obj_b"};
    const struct {
        const char* text;
        int32_t type, subtype;
    } named[] = {
        {"KeyPress_vk_space", 9, 32}, {"Keyboard_vk_left", 5, 37}, {"KeyRelease_vk_f4", 10, 115},
        {"KeyPress_32", 9, 32},       {"Other_ev_user0", 7, 10},   {"Step_ev_step_end", 3, 2},
        {"Collision_obj_b", 4, 1},    {"Draw_ev_gui", 8, 64},
    };
    for (const auto& c : named) {
        const ObjectEvent event = ParseEventName(c.text, objects, "obj.json");
        EXPECT_EQ(event.type, c.type) << c.text;
        EXPECT_EQ(event.subtype, c.subtype) << c.text;
        // A constant names the event's routine as it names the subtype.
        const std::string text = c.text;
        // The first underscore ends the event's own name, so Step_ev_step_end leaves
        // "ev_step_end". Plain numbers and objects must leave subtypeName empty.
        const bool named = text.find("_vk_") != std::string::npos || text.find("_ev_") != std::string::npos;
        EXPECT_EQ(event.subtypeName, named ? text.substr(text.find('_') + 1) : "") << c.text;
    }
    // The first case pins the whole message, with file and event; the others pin just its end.
    // Prefixes belong to their event types: an ev_ name is refused for a key, and a vk_ name for
    // Other.
    const struct {
        const char* text;
        const char* problem;
    } refused[] = {
        {"KeyPress_vk_nowhere",
         "obj.json: event \"KeyPress_vk_nowhere\": the subtype must be a number or a key's vk_ name"},
        {"KeyPress_ev_user0", "the subtype must be a number or a key's vk_ name"},
        {"Other_vk_space", "the subtype must be a number or an ev_ name"},
        {"Step_c_white", "the subtype must be a number or an ev_ name"},
    };
    for (const auto& c : refused) {
        // The exception is caught by hand because its message is checked too. ADD_FAILURE records
        // an event that was wrongly accepted and lets the remaining cases run.
        try {
            ParseEventName(c.text, objects, "obj.json");
            ADD_FAILURE() << c.text << " was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
}

}  // namespace
