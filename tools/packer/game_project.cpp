#include "tools/packer/game_project.h"

#include <json-c/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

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
        line = Trim(line.substr(0, line.find('#')));
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

using JsonPtr = std::unique_ptr<json_object, decltype(&json_object_put)>;

class JsonFile {
public:
    explicit JsonFile(const fs::path& path) : path_(path.string()), root_(nullptr, json_object_put) {
        const std::string text = ReadFile(path);
        json_tokener_error error = json_tokener_success;
        root_.reset(json_tokener_parse_verbose(text.c_str(), &error));
        if (root_ == nullptr) throw std::runtime_error(path_ + ": " + json_tokener_error_desc(error));
        if (!json_object_is_type(root_.get(), json_type_object))
            throw std::runtime_error(path_ + ": expected an object");
    }

    json_object* Get(const char* key, json_type type) const {
        json_object* value = nullptr;
        if (!json_object_object_get_ex(root_.get(), key, &value)) return nullptr;
        if (!json_object_is_type(value, type))
            throw std::runtime_error(path_ + ": \"" + key + "\" has the wrong type");
        return value;
    }
    void String(const char* key, std::string& out) const {
        if (json_object* value = Get(key, json_type_string)) out = json_object_get_string(value);
    }
    template <typename T>
    void Number(const char* key, T& out) const {
        if (json_object* value = Get(key, json_type_int)) out = T(json_object_get_int64(value));
    }
    void StringList(const char* key, std::vector<std::string>& out) const {
        json_object* list = Get(key, json_type_array);
        if (list == nullptr) return;
        out.clear();
        for (size_t i = 0; i < json_object_array_length(list); ++i) {
            json_object* item = json_object_array_get_idx(list, i);
            if (!json_object_is_type(item, json_type_string))
                throw std::runtime_error(path_ + ": \"" + key + "\" must list texts");
            out.push_back(json_object_get_string(item));
        }
    }

private:
    std::string path_;
    JsonPtr root_;
};

void ReadHeader(const fs::path& path, GameHeaderSettings& header) {
    const JsonFile file(path);
    file.String("file_name", header.fileName);
    file.String("config_name", header.configName);
    file.String("project_name", header.projectName);
    file.String("display_name", header.displayName);
    file.Number("game_id", header.gameId);
    file.Number("version", header.version);
    file.Number("major_version", header.majorVersion);
    file.Number("debugger_off", header.debuggerOff);
    file.Number("window_width", header.windowWidth);
    file.Number("window_height", header.windowHeight);
    file.Number("info_flags", header.infoFlags);
    file.StringList("room_order", header.roomOrder);
    if (header.projectName.empty()) throw std::runtime_error(path.string() + ": no project_name");
}

// Resource names of one kind in index order, from data/<kind>/index.txt when it exists.
std::vector<std::string> ReadIndex(const fs::path& dataDir, const char* kind) {
    const fs::path index = dataDir / kind / "index.txt";
    if (!fs::exists(index)) return {};
    std::vector<std::string> names = ListLines(ReadFile(index));
    std::set<std::string> seen;
    for (const std::string& name : names)
        if (!seen.insert(name).second)
            throw std::runtime_error(index.string() + ": \"" + name + "\" is listed twice");
    return names;
}

}  // namespace

void ParseVariableList(const std::string& text, GameProject& project) {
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
                throw std::runtime_error("variables: unknown section " + line);
            continue;
        }
        if (section == nullptr) throw std::runtime_error("variables: \"" + line + "\" before a section");
        if (!seen.insert(line).second)
            throw std::runtime_error("variables: \"" + line + "\" is listed twice");
        section->push_back(line);
    }
}

GameProject LoadGameProject(const std::string& dataDirText) {
    const fs::path dataDir(dataDirText);
    GameProject project;
    ReadHeader(dataDir / "game.json", project.header);
    if (fs::exists(dataDir / "variables.txt"))
        ParseVariableList(ReadFile(dataDir / "variables.txt"), project);
    if (fs::exists(dataDir / "functions.txt"))
        project.functions = ListLines(ReadFile(dataDir / "functions.txt"));
    project.rooms = ReadIndex(dataDir, "rooms");
    for (const std::string& room : project.header.roomOrder)
        if (std::find(project.rooms.begin(), project.rooms.end(), room) == project.rooms.end())
            throw std::runtime_error("game.json: room_order names unknown room \"" + room + "\"");
    return project;
}
