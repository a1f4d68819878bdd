#pragma once
// The runner's mutable state in one record: the loaded game data, its code chunks, languages and
// texture records, the splash screen, the built-in table's start-up and the command line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/code/builtin_registrar.h"
#include "engine/runner/game_loader_types.h"
#include "engine/runner/languages_types.h"
#include "engine/runner/texture_chunk_types.h"

struct GameDescriptor;
class IniFile;

// A code entry of the CODE chunk.
struct CodeChunkEntry {
    std::string name;
    size_t code;  // offset of the code bytes in the chunk copy
    uint32_t length;
    int32_t locals;
    int32_t arguments;
    uint32_t start;  // where execution begins inside the code
};

// A VARI or FUNC record with the chain of instructions that refer to it.
struct CodeChunkChain {
    std::string name;
    int32_t kind;  // variables: scope kind; functions: unused
    int32_t index;
    uint32_t count;
    uint32_t first;  // container offset of the first referring instruction
};

struct CodeChunksState {
    int32_t code_entries = 0;
    std::vector<uint8_t> chunk;  // a copy of the CODE chunk's data, patched in place
    size_t chunk_start = 0;      // container offset of its first byte
    std::vector<CodeChunkEntry> entries;
    std::vector<CodeChunkChain> variables;
    std::vector<CodeChunkChain> functions;
    std::string error;
};

struct GameLoaderState {
    GameDescriptor* descriptor = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    IniFile* options_ini = nullptr;
    uint8_t* debug_file = nullptr;
    DebugSideFile debug_side;
    OrientationSettings orientation;
    std::string first_game_path;
    // Strings chunk of the first pass.
    uint32_t string_count = 0;
};

struct LanguagesState {
    std::vector<const char*> keys;
    std::vector<LanguageRecord> languages;
    int32_t current = -1;
};

struct SplashState {
    // The file's bytes stay while the texture made from them lives.
    std::vector<uint8_t> data;
    int texture = -1;
};

struct StartupState {
    // The global flag array of 10,000 bytes.
    std::vector<uint8_t> global_flags;
    // The first entry InitPVLFunctions added, to tell a filled table from a freed or new one.
    int32_t first_builtin = -1;
    TRoutine first_builtin_routine = nullptr;
    // What the families are handed: the table directly, or the registration that merges names.
    BuiltinContext direct;
    BuiltinContext merging;
};

struct TextureChunkState {
    std::vector<TextureChunkEntry> textures;
    std::vector<uint32_t> page_entries;
    // The texture record number each page entry held when the TPAG chunk was read, by list
    // position.
    std::vector<uint16_t> page_texture;
    const uint8_t* data = nullptr;
};

struct RunnerState {
    CodeChunksState code_chunks;
    // The token the command-line parser returned last.
    std::string parsed_token;
    GameLoaderState game_loader;
    LanguagesState languages;
    bool release_validate = true;
    // The process's command line as the game reads it.
    std::string command_line;
    SplashState splash;
    StartupState startup;
    TextureChunkState texture_chunk;
};
extern RunnerState g_runner;
