#pragma once
// Unpacking a zip archive into a folder of the save area.

#include <cstdint>

// Writes every entry of size above 0 to the folder, a slash and the entry name (folders created).
// Entries whose names climb out of the folder ("..", absolute names, drive names) and entries
// larger than the size limit are skipped. Returns the number of entries of the archive (folders
// included), 0 when it cannot be opened.
int32_t unzip_archive(const char* zip_path, const char* target_folder);
