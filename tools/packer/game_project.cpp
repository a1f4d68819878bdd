/*
 * Loads a game's data folder into one GameProject, or throws std::runtime_error at the first
 * problem it finds. The header settings are read first, then the variable and function lists, the
 * room index and the resources, since each later check looks names up in what was filled before
 * it. List files share one small syntax, cut into names by the same helpers, and the order in
 * which names are first met becomes their order in the project. Window size, placed ids and code
 * indices come last because they are derived from loaded resources.
 */
#include "tools/packer/game_project.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/packer/json_reader.h"
#include "tools/packer/resource_reader.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, so a carriage return at a line's end survives to Trim.
// An empty file gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// Lines of a plain list file without comments and blank lines.
std::vector<std::string> ListLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The comment is cut before trimming, so "score  # points" gives "score" and a line with
        // nothing but a comment becomes empty and is dropped. Without a '#', find returns npos and
        // substr keeps the whole line. A name therefore cannot contain '#'.
        line = Trim(line.substr(0, line.find('#')));
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// <stem>.txt, then every .txt in the folder <stem>/ in name order.
std::vector<fs::path> ListFiles(const fs::path& dataDir, const std::string& stem) {
    std::vector<fs::path> files;
    // Neither the file nor the folder has to exist; with both absent the list is empty.
    if (fs::exists(dataDir / (stem + ".txt"))) files.push_back(dataDir / (stem + ".txt"));
    std::vector<fs::path> area;
    if (fs::is_directory(dataDir / stem))
        for (const fs::directory_entry& entry : fs::directory_iterator(dataDir / stem))
            if (entry.is_regular_file() && entry.path().extension() == ".txt") area.push_back(entry.path());
    // Directory iteration has no specified order. Sorting keeps the slots that follow from list
    // order the same on every machine.
    std::sort(area.begin(), area.end());
    files.insert(files.end(), area.begin(), area.end());
    return files;
}

void ReadHeader(const fs::path& path, GameHeaderSettings& header) {
    const JsonDocument document(path.string());
    const JsonNode root = document.Root();
    root.AllowOnly({"file_name", "config_name", "project_name", "display_name", "game_id", "version",
                    "major_version", "debugger_off", "window_width", "window_height", "info_flags",
                    "room_order", "global_init", "game_speed"});
    header.fileName = root.Text("file_name", header.fileName);
    header.configName = root.Text("config_name", header.configName);
    header.projectName = root.Text("project_name", header.projectName);
    header.displayName = root.Text("display_name", header.displayName);
    header.gameId = root.Int32("game_id", header.gameId);
    header.version = int(root.Int("version", header.version));
    header.majorVersion = int(root.Int("major_version", header.majorVersion));
    header.gameSpeed = float(root.Real("game_speed", header.gameSpeed));
    header.debuggerOff = int(root.Int("debugger_off", header.debuggerOff));
    header.windowWidth = root.Int32("window_width", header.windowWidth);
    header.windowHeight = root.Int32("window_height", header.windowHeight);
    header.infoFlags = uint32_t(root.Int("info_flags", header.infoFlags));
    if (root.Has("room_order")) {
        // Set even for an empty list, so "room_order": [] stays empty and is not replaced by all
        // rooms.
        header.roomOrderGiven = true;
        header.roomOrder.clear();
        for (const JsonNode& room : root.Items("room_order")) header.roomOrder.push_back(room.AsText());
    }
    for (const JsonNode& script : root.Items("global_init")) header.globalInit.push_back(script.AsText());
    if (header.projectName.empty()) throw std::runtime_error(path.string() + ": no project_name");
}

}  // namespace

void ParseVariableList(const std::string& text, GameProject& project, const std::string& source) {
    // Starts at null on each call: a section does not carry over from one list file to the next.
    std::vector<std::string>* section = nullptr;
    std::set<std::string> seen;
    for (const std::string& line : ListLines(text)) {
        if (line.front() == '[') {
            if (line == "[instance]")
                section = &project.instanceVariables;
            else if (line == "[global]")
                section = &project.globalVariables;
            else if (line == "[builtin]")
                section = &project.builtinVariables;
            else
                throw std::runtime_error(source + ": unknown section " + line);
            continue;
        }
        if (section == nullptr) throw std::runtime_error(source + ": \"" + line + "\" before a section");
        // Covers this text alone, so a repeat within one file is an error even in the same
        // section.
        if (!seen.insert(line).second)
            throw std::runtime_error(source + ": \"" + line + "\" is listed twice");
        // Another list file may name the same variable in the same section: one slot serves both.
        const auto listed = [&line](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), line) != names.end();
        };
        // Must come before the check across sections, which also searches this section and would
        // throw. With "hp" already under [global] from an earlier file, a second file's [global]
        // "hp" is skipped, while its [instance] "hp" throws.
        if (listed(*section)) continue;
        if (listed(project.instanceVariables) || listed(project.globalVariables) ||
            listed(project.builtinVariables))
            throw std::runtime_error(source + ": \"" + line + "\" is listed in two sections");
        // Appending keeps the positions of earlier names in this section. A new instance variable
        // still moves the global slots: with 3 instance variables the first global is slot 3, with
        // 4 it is slot 4.
        section->push_back(line);
        project.variableSources.emplace(line, source);
    }
}

GameProject LoadGameProject(const std::string& dataDirText, const std::string& contentDir) {
    const fs::path dataDir(dataDirText);
    GameProject project;
    ReadHeader(dataDir / "game.json", project.header);
    // data/variables.txt, then each area's own list in data/variables/ by file name; likewise
    // for the function table. Every name gets one slot, however many lists name it.
    for (const fs::path& list : ListFiles(dataDir, "variables"))
        ParseVariableList(ReadFile(list), project, list.string());
    // Unlike variables, a function repeated within one file is accepted; the first mention fixes
    // its position and its source.
    for (const fs::path& list : ListFiles(dataDir, "functions"))
        for (const std::string& name : ListLines(ReadFile(list)))
            if (std::find(project.functions.begin(), project.functions.end(), name) ==
                project.functions.end()) {
                project.functions.push_back(name);
                project.functionSources.emplace(name, list.string());
            }
    project.rooms = ReadResourceIndex(dataDir, "rooms");
    // Filled in before the check below and the window size, which both read roomOrder.
    if (!project.header.roomOrderGiven) project.header.roomOrder = project.rooms;
    for (const std::string& room : project.header.roomOrder)
        if (std::find(project.rooms.begin(), project.rooms.end(), room) == project.rooms.end())
            throw std::runtime_error("game.json: room_order names unknown room \"" + room + "\"");
    ReadResources(dataDir, project, contentDir);
    // A window size not given is the first room's, where the game starts (without rooms, a room's
    // default size).
    const RoomResource none;
    const std::vector<std::string>& order = project.header.roomOrder;
    // The check above guarantees that find succeeds, and roomResources runs parallel to rooms:
    // with rooms a, b, c and an order starting at c, this is roomResources[2].
    const RoomResource& first =
        order.empty()
            ? none
            : project.roomResources[size_t(std::find(project.rooms.begin(), project.rooms.end(), order[0]) -
                                           project.rooms.begin())];
    // Width and height are filled separately, and a negative value counts as not given. A width of
    // 800 with no height and a 640 by 480 first room gives 800 by 480.
    if (project.header.windowWidth <= 0) project.header.windowWidth = first.width;
    if (project.header.windowHeight <= 0) project.header.windowHeight = first.height;
    // Ids come before code indices, which rely on them.
    NumberPlacedIds(project);
    AssignCodeIndices(project);
    for (const std::string& script : project.header.globalInit)
        if (std::none_of(project.scripts.begin(), project.scripts.end(),
                         [&script](const ScriptResource& s) { return s.name == script; }))
            throw std::runtime_error("game.json: global_init names unknown script \"" + script + "\"");
    return project;
}
