// The packer's two views of the objects' fixed variables: each source's tags header, which its
// events are compiled with, and the descriptor's lists, from which the layouts are made. They must
// name the same variables at the same slots.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"

namespace {
namespace packer_tags_test {

using Slots = std::map<int32_t, int32_t>;                       // record: local slot
using Tags = std::map<std::string, std::pair<int32_t, Slots>>;  // object: index, slots

// The tags a text defines, read back from its CODE_OBJECT_ macros: a header's #define lines or the
// -D options of a source's tags.
Tags ReadTags(const std::string& text) {
    Tags tags;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("CODE_OBJECT_");
        if (at == std::string::npos) continue;
        const size_t name_end = line.find_first_of(" =", at);
        const std::string name = line.substr(at + 12, name_end - at - 12);
        const size_t open = line.find("CODE_FIXED_SLOTS(", name_end);
        EXPECT_NE(open, std::string::npos) << line;
        if (open == std::string::npos) continue;
        std::pair<int32_t, Slots>& tag = tags[name];
        tag.first = std::stoi(line.substr(open + 17));
        for (size_t c = line.find("case ", open); c != std::string::npos; c = line.find("case ", c + 1)) {
            int32_t record = 0, local = 0;
            EXPECT_EQ(std::sscanf(line.c_str() + c, "case %d: return %d;", &record, &local), 2) << line;
            tag.second[record] = local;
        }
    }
    return tags;
}

// The descriptor's lists by object index.
std::map<int32_t, Slots> ReadLists(const std::string& descriptor) {
    std::map<int32_t, Slots> lists;
    std::istringstream in(descriptor.substr(descriptor.find("fixedSlotLists[] = {")));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && line.find("-1,") == std::string::npos) {
        std::istringstream numbers(line);
        int32_t object = 0, count = 0;
        char comma = 0;
        numbers >> object >> comma >> count >> comma;
        for (int32_t local = 0; local < count; ++local) {
            int32_t record = 0;
            numbers >> record >> comma;
            lists[object][record] = local;
        }
    }
    return lists;
}

// obj_a's events are in two sources, obj_b names no variable, obj_c names one the data lacks too.
GameProject Project() {
    GameProject project;
    project.instanceVariables = {"hp", "timer", "aim", "spare"};
    project.globalVariables = {"score"};
    for (const char* name : {"obj_a", "obj_b", "obj_c"}) project.objects.emplace_back().name = name;
    project.objects[0].events = {{0, 0, 0}, {3, 0, 1}};
    project.objects[1].events = {{8, 0, 2}};
    project.objects[2].events = {{3, 0, 3}};
    project.code = {{"pvl_Object_obj_a_Create_0", CodeKind::ObjectEvent},
                    {"pvl_Object_obj_a_Step_0", CodeKind::ObjectEvent},
                    {"pvl_Object_obj_b_Draw_0", CodeKind::ObjectEvent},
                    {"pvl_Object_obj_c_Step_0", CodeKind::ObjectEvent}};
    project.eventSelfVariables = {{"obj_a", {"timer", "hp"}}, {"obj_b", {}}, {"obj_c", {"nothere", "aim"}}};
    return project;
}

TEST(PackerTags, EachSourcesTagsAreItsObjectsAndAgreeWithTheDescriptorsLists) {
    const GameProject project = Project();
    const Tags one = ReadTags(GenerateObjectTagsOptions(project, {"obj_a", "obj_b"}));
    const Tags two = ReadTags(GenerateObjectTagsOptions(project, {"obj_c", "obj_a"}));
    const Slots a = {{1, 0}, {0, 1}};
    EXPECT_EQ(one, (Tags{{"obj_a", {0, a}}}));
    EXPECT_EQ(two, (Tags{{"obj_a", {0, a}}, {"obj_c", {2, {{2, 0}}}}}));
    EXPECT_TRUE(GenerateObjectTagsOptions(project, {"obj_b"}).empty());

    const std::map<int32_t, Slots> lists = ReadLists(GenerateDescriptorSource(project));
    EXPECT_EQ(lists, (std::map<int32_t, Slots>{{0, a}, {2, {{2, 0}}}}));
    for (const Tags* tags : {&one, &two})
        for (const auto& [object, tag] : *tags) EXPECT_EQ(lists.at(tag.first), tag.second) << object;
}

// A source's tags are one quoted -D option a line, nothing a precompiled face would mind; the shared
// header holds them only for a game whose sources have none of their own.
TEST(PackerTags, ASourcesTagsAreDefinitionsAloneAndTheSharedHeaderHoldsThemOnlyWhenAsked) {
    const GameProject project = Project();
    std::istringstream options(GenerateObjectTagsOptions(project, {"obj_a", "obj_c"}));
    int lines = 0;
    for (std::string line; std::getline(options, line); ++lines) {
        EXPECT_EQ(line.rfind("'-DCODE_OBJECT_obj_", 0), 0u) << line;
        EXPECT_EQ(line.back(), '\'') << line;
        EXPECT_EQ(line.find('\'', 1), line.size() - 1) << line;
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(GenerateVariablesHeader(project, false).find("CODE_OBJECT_"), std::string::npos);
    const Tags shared = ReadTags(GenerateVariablesHeader(project, true));
    EXPECT_EQ(shared, ReadTags(GenerateObjectTagsOptions(project, {"obj_a", "obj_b", "obj_c"})));
    EXPECT_EQ(shared.size(), 2u);
}

// Every event of an object with fixed variables, and only those, is bound to its witness: an
// event compiled without its object's tag leaves it undefined.
TEST(PackerTags, TheDescriptorBindsEveryEventOfAnObjectWithFixedVariables) {
    const std::string source = GenerateDescriptorSource(Project());
    for (const char* event :
         {"pvl_Object_obj_a_Create_0", "pvl_Object_obj_a_Step_0", "pvl_Object_obj_c_Step_0"}) {
        const std::string name = event;
        EXPECT_NE(
            source.find("int32_t " + name + "_slot(const code::FixedSlotsSeen<true>*, int32_t record);"),
            std::string::npos)
            << event;
        EXPECT_NE(source.find("\"" + name + "\", &" + name + "_slot}"), std::string::npos) << event;
    }
    EXPECT_EQ(source.find("pvl_Object_obj_b_Draw_0_slot"), std::string::npos);
}

}  // namespace packer_tags_test
}  // namespace
