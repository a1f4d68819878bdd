#pragma once
// Paths a game built for its own save files ("\" between folders, as the file built-ins take them)
// and what it asks of the file at one without opening it through the file built-ins.

#include <cstddef>
#include <string>

// The path as the file system takes it.
std::string save_path_native(const char* path);
// True for a regular file at the path (links followed).
bool save_path_is_regular_file(const char* path);
// True when anything is at the path (links followed).
bool save_path_exists(const char* path);
// True when the file at the path belongs to another account than the one the process runs as.
bool save_path_owned_by_another_account(const char* path);
// The bytes of a regular file no longer than the limit; false, with nothing said, for anything else.
bool save_path_read_regular(const char* path, size_t limit, std::string* bytes);
