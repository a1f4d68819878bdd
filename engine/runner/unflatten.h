#pragma once
// Start-up conversion of flattened file names in the game's bundle folder (the executable's folder):
// a file named "a@b@c" is moved to "a/b/c", its folders created. Only the files the game's data
// lists are moved: the folder may hold the user's own files, and the folder the user started the
// program from is never touched.

#include <string>
#include <vector>

// For each listed name ("a/b/c", "\" taken as "/") whose flattened form ("a@b@c") is a plain,
// writable, visible file of the folder: moves it to the listed name.
void unflatten_bundle_folder(const char* folder, const std::vector<std::string>& listed);
// Moves the file named (in the folder) to its unflattened name; false when the name holds no at
// sign, has an empty, "." or ".." part, or the move is refused (an existing file at the new name is
// never replaced).
bool UnflattenFileName(const char* folder, const char* name);
