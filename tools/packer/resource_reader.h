#pragma once
// Reads the resource descriptions of data/ into a GameProject: data/<kind>/index.txt gives each
// kind's index order, data/<kind>/<name>.json describes one resource, art and sound files lie
// beside it. Names of sprites, backgrounds and objects are resolved to their indices.

#include <filesystem>

#include "tools/packer/game_project.h"

// Art and sound files are looked for beside their description, then in <contentDir>/<kind>/ (the
// generated content; empty: none). Throws std::runtime_error naming the file and the problem.
void ReadResources(const std::filesystem::path& dataDir, GameProject& project,
                   const std::filesystem::path& contentDir = {});

// Resource names of one kind in index order, from data/<kind>/index.txt when it exists. Throws
// for a name listed twice or one that is not a plain name.
std::vector<std::string> ReadResourceIndex(const std::filesystem::path& dataDir, const char* kind);

// Parses an event name such as "Step_0", "Alarm_3", "Collision_obj_x" or "Draw_64" into its
// type and subtype; collision events may name the other object. Throws naming the file.
ObjectEvent ParseEventName(const std::string& text, const std::vector<std::string>& objects,
                           const std::string& file);
