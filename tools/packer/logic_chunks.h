#pragma once
// Chunks of the game's settings, code references and logic resources: OPTN, LANG, EXTN, PATH,
// SCPT, GLOB, SHDR, TMLN, OBJT and ROOM, in the layouts the loader reads.

#include "tools/packer/chunk_builder.h"
#include "tools/packer/game_project.h"

ChunkBuilder OptionsChunk(const GameOptions& options);
ChunkBuilder LanguageChunk(const LanguageTables& tables);
ChunkBuilder ExtensionChunk(const std::vector<ExtensionPackage>& packages);
ChunkBuilder PathChunk(const std::vector<PathResource>& paths);
ChunkBuilder ScriptChunk(const std::vector<ScriptResource>& scripts);
// Code indices of the scripts named as global initialisation. Throws for an unknown script.
ChunkBuilder GlobalInitChunk(const GameProject& project);
ChunkBuilder ShaderChunk(const std::vector<ShaderResource>& shaders);
ChunkBuilder TimelineChunk(const std::vector<TimelineResource>& timelines);
ChunkBuilder ObjectChunk(const std::vector<ObjectResource>& objects, int headerVersion);
ChunkBuilder RoomChunk(const std::vector<RoomResource>& rooms);
