/*
 * Sorts resource names into web addresses and files; a null name counts as a file not found.
 */
#include "engine/runner/resource_files.h"

#include <cstring>

#include "engine/function/function_http.h"
#include "engine/io/load_save.h"

bool resource_name_is_web_address(const char* name) {
    return http_url_allowed(name);
}

bool resource_file_found(const char* name) {
    return name != nullptr && (SaveFile_Exists(name) || BundleFile_Exists(name));
}
