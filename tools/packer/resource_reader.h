#pragma once
// Reads the resource descriptions of data/ into a GameProject: data/<kind>/index.txt gives each
// kind's index order, data/<kind>/<name>.json describes one resource, art and sound files lie
// beside it. Names of sprites, backgrounds and objects are resolved to their indices.

#include <filesystem>

#include "tools/packer/game_project.h"

// Throws std::runtime_error naming the file and the problem.
void ReadResources(const std::filesystem::path& dataDir, GameProject& project);

// Parses an event name such as "Step_0", "Alarm_3", "Collision_obj_x" or "Draw_64" into its
// type and subtype; collision events may name the other object. Throws naming the file.
ObjectEvent ParseEventName(const std::string& text, const std::vector<std::string>& objects,
                           const std::string& file);
