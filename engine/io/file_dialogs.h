#pragma once
// Workers of the open-file and save-file dialogs: the platform's file chooser, modal, with the
// filter list and (saving) the default extension worked out from the filter text. The current
// directory is left as it was; headless runs and machines without a display answer as cancelled.

#include <string>
#include <utility>
#include <vector>

// Chosen path (valid until the next call), or null when cancelled.
const char* get_open_filename_direct(const char* filter, const char* defaultName, const char* directory,
                                     const char* caption);
const char* get_save_filename_direct(const char* filter, const char* defaultName, const char* directory,
                                     const char* caption);

// "description|pattern|description|pattern" as (description, pattern) pairs; a description without
// a pattern gets an empty one.
std::vector<std::pair<std::string, std::string>> file_dialog_filter_list(const char* filter);
// The text after the first "." that follows the first "|", up to the next "|"; empty without one.
std::string file_dialog_default_extension(const char* filter);
