#pragma once
// Where the add and replace workers of the image resources find their files.

// True for a name beginning with "http://" or "https://".
bool resource_name_is_web_address(const char* name);
// True when the file exists in the save area or, failing that, in the bundle.
bool resource_file_found(const char* name);
