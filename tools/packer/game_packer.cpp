#include "tools/packer/game_packer.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/data/game_data_format.h"
#include "tools/packer/asset_chunks.h"
#include "tools/packer/chunk_builder.h"
#include "tools/packer/form_writer.h"
#include "tools/packer/logic_chunks.h"

namespace {

namespace hdr = gamedata::header;

int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    return int(std::find(names.begin(), names.end(), name) - names.begin());
}

ChunkBuilder HeaderChunk(const GameProject& project) {
    const GameHeaderSettings& h = project.header;
    ChunkBuilder chunk("GEN8");
    const int roomOrderWord = hdr::RoomOrderWord(h.version);
    for (int word = 0; word < roomOrderWord; ++word) {
        switch (word) {
            case hdr::kVersionWord:
                chunk.U32(uint32_t(h.debuggerOff & 0xFF) | uint32_t(h.version & 0xFF) << 8);
                break;
            case hdr::kFileName:
                chunk.Text(h.fileName);
                break;
            case hdr::kConfigName:
                chunk.Text(h.configName);
                break;
            case hdr::kLastInstanceId:
                chunk.I32(h.lastInstanceId);
                break;
            case hdr::kLastTileId:
                chunk.I32(h.lastTileId);
                break;
            case hdr::kGameId:
                chunk.I32(h.gameId);
                break;
            case hdr::kProjectName:
                chunk.Text(h.projectName);
                break;
            case hdr::kMajorVersion:
                chunk.I32(h.majorVersion);
                break;
            case hdr::kWindowWidth:
                chunk.I32(h.windowWidth);
                break;
            case hdr::kWindowHeight:
                chunk.I32(h.windowHeight);
                break;
            case hdr::kInfoFlags:
                chunk.U32(h.infoFlags);
                break;
            case hdr::kDisplayName:
                chunk.Text(h.displayName);
                break;
            case hdr::kFeatureMask:
                chunk.U64(h.featureMask);
                ++word;
                break;
            default:
                chunk.U32(0);
                break;
        }
    }
    chunk.U32(uint32_t(h.roomOrder.size()));
    for (const std::string& room : h.roomOrder) chunk.U32(uint32_t(IndexOf(project.rooms, room)));
    if (h.version >= 14 && h.majorVersion >= 2) {
        for (int word = 0; word < 10; ++word) chunk.U32(0);
        chunk.F32(h.gameSpeed);
    }
    return chunk;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::vector<uint8_t> PackGame(const GameProject& project) {
    TextureChunks textures = BuildTextureChunks(project, gamedata::kTexturePageSize);
    std::vector<ChunkBuilder> chunks;
    for (std::string_view tag : gamedata::kChunkOrder) {
        if (tag == "GEN8")
            chunks.push_back(HeaderChunk(project));
        else if (tag == "OPTN")
            chunks.push_back(OptionsChunk(project.options));
        else if (tag == "LANG")
            chunks.push_back(LanguageChunk(project.languages));
        else if (tag == "EXTN")
            chunks.push_back(ExtensionChunk(project.extensions));
        else if (tag == "SOND")
            chunks.push_back(SoundChunk(project.sounds));
        else if (tag == "AGRP")
            chunks.push_back(AudioGroupChunk(project.audioGroups));
        else if (tag == "SPRT")
            chunks.push_back(SpriteChunk(project.sprites, textures, project.header.majorVersion >= 2));
        else if (tag == "BGND")
            chunks.push_back(
                BackgroundChunk(project.backgrounds, textures, project.header.majorVersion >= 2));
        else if (tag == "PATH")
            chunks.push_back(PathChunk(project.paths));
        else if (tag == "SCPT")
            chunks.push_back(ScriptChunk(project.scripts));
        else if (tag == "GLOB")
            chunks.push_back(GlobalInitChunk(project));
        else if (tag == "SHDR")
            chunks.push_back(ShaderChunk(project.shaders));
        else if (tag == "FONT")
            chunks.push_back(FontChunk(project, textures));
        else if (tag == "TMLN")
            chunks.push_back(TimelineChunk(project.timelines));
        else if (tag == "OBJT")
            chunks.push_back(ObjectChunk(project.objects, project.header.version));
        else if (tag == "ROOM")
            chunks.push_back(RoomChunk(project.roomResources));
        else if (tag == "TPAG")
            chunks.push_back(std::move(textures.entries));
        else if (tag == "TXTR")
            chunks.push_back(std::move(textures.textures));
        else if (tag == "AUDO")
            chunks.push_back(AudioChunk(project.audio));
        else
            chunks.emplace_back(std::string(tag));  // CODE, VARI, FUNC, DAFL: compiled code needs none
    }
    return WriteForm(std::move(chunks));
}

std::vector<uint8_t> PackAudioGroup(const GameProject& project, size_t group) {
    if (group == 0 || group >= project.groupAudio.size() || project.groupAudio[group].empty()) return {};
    std::vector<ChunkBuilder> chunks;
    chunks.push_back(AudioChunk(project.groupAudio[group]));
    return WriteForm(std::move(chunks));
}

namespace {

// Rooms are listed by name; every other kind by its record.
const std::string& ResourceName(const std::string& name) {
    return name;
}
template <class R>
const std::string& ResourceName(const R& resource) {
    return resource.name;
}

// A game name that is a C++ keyword gets a trailing underscore in the header (var::try_).
std::string CppName(const std::string& name) {
    static const char* const kKeywords[] = {"try",      "catch",    "throw",  "class", "new",
                                            "delete",   "default",  "switch", "case",  "this",
                                            "template", "register", "union"};
    for (const char* keyword : kKeywords)
        if (name == keyword) return name + "_";
    return name;
}

// Each object's fixed variables, as (object index, slots in order): those its events name on
// self that the game has, each once.
std::vector<std::pair<int32_t, std::vector<int32_t>>> FixedSlots(const GameProject& project) {
    std::map<std::string, int32_t> slots;
    int32_t slot = 0;
    for (const auto* list : {&project.instanceVariables, &project.globalVariables})
        for (const std::string& name : *list) slots.emplace(CppName(name), slot++);
    std::vector<std::pair<int32_t, std::vector<int32_t>>> fixed;
    for (size_t object = 0; object < project.objects.size(); ++object) {
        const auto named = project.eventSelfVariables.find(project.objects[object].name);
        if (named == project.eventSelfVariables.end()) continue;
        std::vector<int32_t> ids;
        for (const std::string& name : named->second)
            if (const auto found = slots.find(name);
                found != slots.end() && std::find(ids.begin(), ids.end(), found->second) == ids.end())
                ids.push_back(found->second);
        if (!ids.empty()) fixed.emplace_back(int32_t(object), std::move(ids));
    }
    return fixed;
}

// The tag of an object with fixed variables, the value of its CODE_OBJECT_<object> macro (which
// GAME_EVENT reads): its index and their local slots.
std::string TagOf(int32_t object, const std::vector<int32_t>& ids) {
    std::string tag = "~, CODE_FIXED_SLOTS(" + std::to_string(object) + ",";
    for (size_t local = 0; local < ids.size(); ++local)
        tag += " case " + std::to_string(ids[local]) + ": return " + std::to_string(local) + ";";
    return tag + ")";
}

// The code entries of an object's events.
template <class F>
void ForEachEventEntry(const GameProject& project, int32_t object, F each) {
    for (const ObjectEvent& event : project.objects[size_t(object)].events)
        if (event.code >= 0) each(project.code[size_t(event.code)]);
}

}  // namespace

std::string GenerateDescriptorSource(const GameProject& project) {
    std::ostringstream out;
    out << "// Generated by the packer from data/. Do not edit.\n"
           "#include <cstdint>\n\n"
           "#include \"engine/code/game_descriptor.h\"\n\n"
           "extern \"C\" const uint8_t game_data_begin[];\n"
           "extern \"C\" const uint8_t game_data_end[];\n\n";
    for (const CodeEntry& entry : project.code) {
        if (entry.kind == CodeKind::ObjectEvent) out << "void " << entry.name << "_run(InstanceRun& run);\n";
        if (entry.kind != CodeKind::Script)
            out << "void " << entry.name << "(CInstance* self, CInstance* other);\n";
        else
            out << "ScriptValue& " << entry.name
                << "(CInstance* self, CInstance* other, ScriptValue& result, int argumentCount, "
                   "ScriptValue** arguments);\n";
    }
    // Each event of an object with fixed variables gives the slots its self sees (FixedSlotWitness):
    // one compiled without its object's tag does not link.
    const auto fixed = FixedSlots(project);
    for (const auto& [object, ids] : fixed)
        ForEachEventEntry(project, object, [&out](const CodeEntry& entry) {
            out << "int32_t " << entry.name << "_slot(const code::FixedSlotsSeen<true>*, int32_t record);\n";
        });
    out << "\nnamespace {\n\nNameRecord variableNames[] = {\n";
    int slot = 0;
    for (const auto* list : {&project.instanceVariables, &project.globalVariables})
        for (const std::string& name : *list) out << "    {" << Quoted(name) << ", " << slot++ << "},\n";
    for (const std::string& name : project.builtinVariables) out << "    {" << Quoted(name) << ", -1},\n";
    out << "    {nullptr, 0},\n};\n\nNameRecord functionNames[] = {\n";
    for (const std::string& name : project.functions) out << "    {" << Quoted(name) << ", 0},\n";
    out << "    {nullptr, 0},\n};\n\n";
    // An array may not be empty; the count below keeps a lone placeholder out of reach.
    out << "const CompiledFunction compiledFunctions[] = {\n";
    for (const CodeEntry& entry : project.code) {
        if (entry.kind == CodeKind::ObjectEvent)
            out << "    {" << Quoted(entry.name) << ", &" << entry.name << ", nullptr, &" << entry.name
                << "_run},\n";
        else if (entry.kind == CodeKind::Event)
            out << "    {" << Quoted(entry.name) << ", &" << entry.name << ", nullptr},\n";
        else
            out << "    {" << Quoted(entry.name) << ", nullptr, &" << entry.name << "},\n";
    }
    if (project.code.empty()) out << "    {nullptr, nullptr, nullptr, nullptr},\n";
    const size_t slotCount = project.instanceVariables.size() + project.globalVariables.size();
    out << "};\n\n";
    // The objects' fixed variables: object, count, slots; -1 ends the list.
    out << "const int32_t fixedSlotLists[] = {\n";
    for (const auto& [object, ids] : fixed) {
        out << "    " << object << ", " << ids.size() << ",";
        for (const int32_t id : ids) out << " " << id << ",";
        out << "\n";
    }
    const size_t objectPlaces = std::max<size_t>(project.objects.size(), 1);
    out << "    -1,\n};\n\n}  // namespace\n\n"
        << "SlotLayout* game_fixed_slot_layouts[" << objectPlaces
        << "] = {};\n\n"
           "const FixedSlotWitness game_fixed_slot_witnesses[] = {\n";
    for (const auto& [object, ids] : fixed)
        ForEachEventEntry(project, object, [&out, object](const CodeEntry& entry) {
            out << "    {" << object << ", " << Quoted(entry.name) << ", &" << entry.name << "_slot},\n";
        });
    out << "    {-1, nullptr, nullptr},\n};\n\n"
           "const GameDescriptor& GameDescriptor_Get() {\n"
           "    static const GameDescriptor descriptor{\n"
           "        game_data_begin,\n"
           "        uint32_t(game_data_end - game_data_begin),\n"
        << "        " << slotCount << ",\n"
        << "        " << slotCount << ",\n"
        << "        " << project.code.size() << ",\n"
        << "        variableNames,\n"
           "        functionNames,\n"
           "        compiledFunctions,\n"
           "        game_fixed_slot_layouts,\n"
        << "        " << project.objects.size() << ",\n"
        << "        fixedSlotLists,\n"
           "    };\n"
           "    return descriptor;\n"
           "}\n";
    return out.str();
}

std::string GenerateVariablesHeader(const GameProject& project, bool withTags) {
    std::ostringstream out;
    out << "#pragma once\n// Generated by the packer from data/. Do not edit.\n\n"
           "#include <cstdint>\n\n#include \"engine/code/game_descriptor.h\"\n"
           "#include \"engine/code/trig_builtins.h\"\n"
           "#include \"engine/variable/instance_float_fields.h\"\n"
           "#include \"engine/variable/user_variable_record.h\"\n\n"
           "class CInstance;\nstruct ScriptValue;\n\n"
           "// Slot of each game variable: instance and global variables share one numbering.\n"
           "namespace var {\n";
    int slot = 0;
    for (const auto* list : {&project.instanceVariables, &project.globalVariables})
        for (const std::string& name : *list)
            out << "inline constexpr UserVariableRecord " << CppName(name) << "{" << slot++ << "};\n";
    out << "inline constexpr int kSlotCount = " << slot
        << ";\n}  // namespace var\n\n"
           "// Record of each built-in variable in the descriptor's variable-name table, with the\n"
           "// instance field it names, if any.\n"
           "namespace builtin_var {\n";
    int record = slot;
    for (const std::string& name : project.builtinVariables)
        out << "inline constexpr BuiltinVariableRecord " << name << "{" << record++ << ", \"" << name
            << "\"};\n";
    out << "}  // namespace builtin_var\n\n"
           "// Record of each built-in function in the descriptor's function-name table.\n"
           "namespace builtin_fn {\n";
    record = 0;
    for (const std::string& name : project.functions) {
        if (name == "sin" || name == "cos" || name == "tan")
            out << "inline constexpr FunctionRecord " << name << "{" << record++
                << ", trig_builtins::" << name << "_of_real};\n";
        else
            out << "inline constexpr int " << name << " = " << record++ << ";\n";
    }
    out << "}  // namespace builtin_fn\n\n"
           "// Index of each resource, by its name.\n"
           "namespace res {\n";
    const auto indices = [&out](const auto& resources) {
        int32_t index = 0;
        for (const auto& resource : resources)
            out << "inline constexpr int32_t " << ResourceName(resource) << " = " << index++ << ";\n";
    };
    indices(project.objects);
    indices(project.sprites);
    indices(project.backgrounds);
    indices(project.sounds);
    indices(project.rooms);
    indices(project.scripts);
    indices(project.fonts);
    indices(project.paths);
    indices(project.timelines);
    indices(project.shaders);
    out << "}  // namespace res\n";
    if (withTags) {
        out << "\n// The tag of each object with fixed variables (those its own events name): its index and\n"
               "// their local slots.\n";
        for (const auto& [object, ids] : FixedSlots(project))
            out << "#define CODE_OBJECT_" << project.objects[size_t(object)].name << " " << TagOf(object, ids)
                << "\n";
    }
    out << "\n// The compiled scripts, callable from any file of the game.\n";
    for (const ScriptResource& script : project.scripts)
        out << "ScriptValue& pvl_Script_" << script.name
            << "(CInstance*, CInstance*, ScriptValue&, int, ScriptValue**);\n";
    return out.str();
}

std::string GenerateObjectTagsOptions(const GameProject& project, const std::vector<std::string>& objects) {
    std::string out;
    for (const auto& [object, ids] : FixedSlots(project)) {
        const std::string& name = project.objects[size_t(object)].name;
        if (std::find(objects.begin(), objects.end(), name) != objects.end())
            out += "'-DCODE_OBJECT_" + name + "=" + TagOf(object, ids) + "'\n";
    }
    return out;
}
