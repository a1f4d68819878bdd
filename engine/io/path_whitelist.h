#pragma once
// Lists of paths allowed outside the save area and the bundle: whole names (compared without
// regard to case) and folders whose contents are allowed. Paths and entries are compared in their
// absolute form with "." and ".." resolved, and a folder entry covers only what lies below it, never
// a sibling whose name merely starts the same.

#include <string>

#include "engine/io/file_lists.h"

// True when an entry allows the path.
bool path_is_whitelisted(const PathWhitelist& list, const char* path);
// True when a folder entry holds the path.
bool path_whitelist_has_prefix(const PathWhitelist& list, const char* path);
// Pushes a copy of the text on the front; an empty text adds nothing.
void path_whitelist_add(PathWhitelist& list, const char* text, bool prefix);

// The path (absolute, resolved) lies in the folder (absolute, resolved, no trailing separator).
bool path_is_inside(const std::string& path, const std::string& folder);
// UTF-8 texts equal code point by code point without regard to case.
bool path_equal_ignoring_case(const std::string& a, const std::string& b);
