#pragma once
// JSON conversion of maps (the least the machine-bound map files need): map-marked values become
// objects, list-marked values arrays; parsed objects become new maps and arrays new lists, marked
// as such in their parent.

#include <cstdint>
#include <string>

// Under DsMutex: the JSON text of the map; false (text untouched) when the handle names no map.
bool ds_map_to_json_text(int32_t map, std::string* text);
// Under DsMutex: a new map from the JSON text of an object; its handle, or -1 when the text is no
// JSON object.
int32_t json_text_to_ds_map(const char* text, int32_t fail_value = -1);
