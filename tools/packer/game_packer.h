#pragma once
// Turns a GameProject into the container bytes and the generated C++ sources.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/game_project.h"

std::vector<uint8_t> PackGame(const GameProject& project);

// The file "audiogroup<group>.dat": a container holding the group's audio chunk; empty when the
// group has no audio entry.
std::vector<uint8_t> PackAudioGroup(const GameProject& project, size_t group);

// The game descriptor unit: the compiled-function table in code-index order and the
// variable-name and function-name tables.
std::string GenerateDescriptorSource(const GameProject& project);

// Constants the game code uses for variable slots and name-table records; with `withTags`, the tags
// of the objects with fixed variables too, for a game whose sources are not compiled with tags of their own.
std::string GenerateVariablesHeader(const GameProject& project, bool withTags = true);

// The tags of one game source, as the compiler's options (a response file, @file: -D options alone,
// so that they keep a precompiled header good): those of `objects`, the objects whose events the
// source defines, that have fixed variables. They change only when those objects' fixed variables do.
std::string GenerateObjectTagsOptions(const GameProject& project, const std::vector<std::string>& objects);
