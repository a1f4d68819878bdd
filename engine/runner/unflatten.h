#pragma once
// Start-up conversion of flattened file names in the working directory: a file named "a@b@c" is
// moved to "a/b/c", its folders created.

// Every plain, writable, visible file of the working directory whose name holds an at sign.
void UnflattenWorkingDirectory();
// Moves the file named (in the working directory) to its unflattened name; false when the name
// holds no at sign, has an empty, "." or ".." part, or the move is refused (an existing file at
// the new name is never replaced).
bool UnflattenFileName(const char* name);
