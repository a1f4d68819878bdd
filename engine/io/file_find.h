#pragma once
// Listing the files a mask matches ("folder/*.txt": the last part is a wildcard pattern).

#include <cstdint>

// Attribute bits: 1 read-only, 2 hidden, 4 system, 16 folder, 32 archive.
int32_t file_attribute_bits(const char* path);
// Calls add with the names (no folders in front) that the save-area mask matches, then those the
// bundle mask matches. A folder is taken only when attributes has bit 16; another entry when
// attributes has no bit other than 16, or when its attribute bits share one with attributes.
void file_find_collect(void (*add)(const char* name), const char* save_mask, const char* bundle_mask,
                       int32_t attributes);
