#pragma once
// The game as described in data/: header settings, the shared variable list and the code
// entries that the compiled game provides.

#include <cstdint>
#include <string>
#include <vector>

struct GameHeaderSettings {
    std::string fileName;
    std::string configName = "Default";
    std::string projectName;
    std::string displayName;
    int32_t gameId = 0;
    int version = 16;
    int majorVersion = 1;
    int debuggerOff = 1;
    int32_t lastInstanceId = 100000;
    int32_t lastTileId = 10000000;
    int32_t windowWidth = 240;
    int32_t windowHeight = 320;
    uint32_t infoFlags = 0;
    uint64_t featureMask = ~uint64_t(0);
    std::vector<std::string> roomOrder;
};

enum class CodeKind { Event, Script };

// One compiled function; its position in GameProject::code is its code index.
struct CodeEntry {
    std::string name;
    CodeKind kind;
};

struct GameProject {
    GameHeaderSettings header;
    std::vector<std::string> instanceVariables;  // slots 0.. in order
    std::vector<std::string> globalVariables;    // slots after the instance variables
    std::vector<std::string> builtinVariables;   // built-ins the compiled code names
    std::vector<std::string> functions;          // built-ins called through the function table
    std::vector<std::string> rooms;              // room resources in index order
    std::vector<CodeEntry> code;
};

// Reads data/. Throws std::runtime_error naming the file and the problem.
GameProject LoadGameProject(const std::string& dataDir);

// Parses the variable list text: sections [instance], [global] and [builtin], one name per line,
// '#' starts a comment. Throws on a duplicate name or an unknown section.
void ParseVariableList(const std::string& text, GameProject& project);
