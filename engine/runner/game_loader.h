#pragma once
// The game data file: finding it, its two passes over the chunks, the preparation steps of every
// resource kind and its release at shut-down.

#include <cstddef>
#include <cstdint>

#include "engine/runner/game_loader_types.h"

struct GameDescriptor;
class IniFile;

// Copies the descriptor, reads "options.ini" and the debug side file beside the executable and
// looks at the container.
bool RunnerLoadGame(const GameDescriptor& descriptor);
// First pass: header, code, strings and variables; registers the built-in functions.
void chunk_first_pass(const uint8_t* data, size_t size);
// Second pass over the game data of RunnerLoadGame.
bool LoadGameData();
// Second pass: every chunk to the loader of its kind. False when the container is refused, a chunk
// cannot be read or its tag is unknown.
bool chunk_dispatch(const uint8_t* data, size_t size);
void DebugFile_Load(const uint8_t* data, size_t size);
void Options_ReadIni(const IniFile* ini);
bool prepare_game_steps();
void GameData_Unload();

// The game data of RunnerLoadGame.
const uint8_t* GameData_Data();
size_t GameData_Size();
// The copy of the game descriptor; null before RunnerLoadGame and after GameData_Unload.
const GameDescriptor* GameData_Descriptor();
// The runner's "options.ini", null when there is none.
const IniFile* RunnerOptions_Ini();

OrientationSettings& Orientation_Settings();

const DebugSideFile& DebugFile_Get();
