#pragma once
// The collector behind the script's file search and the attribute query. Patterns are mapped paths
// whose last part may hold the wildcards "*" and "?" (matched without regard to case; "*.*" matches
// every name).

#include <string>
#include <vector>

#include "engine/io/file_lists.h"

// Attribute bits of a directory entry.
constexpr int FILE_ATTR_READONLY = 1;
constexpr int FILE_ATTR_HIDDEN = 2;
constexpr int FILE_ATTR_SYSTEM = 4;
constexpr int FILE_ATTR_DIRECTORY = 16;
constexpr int FILE_ATTR_ARCHIVE = 32;
constexpr int FILE_ATTR_MASK = 0x37;

// Adds a name, skipping "." and ".." and names already present.
void file_find_list_add(FileFindList& list, const char* name);
// Lists the entries of the save-area pattern, then of the bundle pattern, that pass the filter: a
// directory only with bit 16; another entry when the filter has no bit besides 16 or shares a bit
// with the entry. Empty patterns are skipped.
void file_find_collect(FileFindList& list, const char* save_pattern, const char* bundle_pattern,
                       double attributes);
// The attribute bits of an entry of the save area, else of the bundle; 0 when neither has it.
int file_attributes_direct(const char* name);
// The attribute bits of an entry at a mapped path (its own name decides "hidden"); -1 when absent.
int file_attributes_of_path(const std::string& path);
