#pragma once
// Start-up conversion of flattened file names in the game's bundle folder (the executable's folder):
// a file named "a@b@c" is moved to "a/b/c", its folders created. The folder the user started the
// program from is never touched: its files are the user's, not the game's.

// Every plain, writable, visible file of the folder whose name holds an at sign.
void UnflattenBundleFolder(const char* folder);
// Moves the file named (in the folder) to its unflattened name; false when the name holds no at
// sign, has an empty, "." or ".." part, or the move is refused (an existing file at the new name is
// never replaced).
bool UnflattenFileName(const char* folder, const char* name);
