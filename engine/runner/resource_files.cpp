#include "engine/runner/resource_files.h"

#include <cstring>

#include "engine/io/load_save.h"

bool resource_name_is_web_address(const char* name) {
    return name != nullptr &&
           (std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0);
}

bool resource_file_found(const char* name) {
    return name != nullptr && (SaveFile_Exists(name) || BundleFile_Exists(name));
}
