#pragma once
// Binary, text and legacy file built-ins, the first of the "File.." registration group. Script names
// resolve into the save area (a file written there shadows the bundle's) or the bundle; writes
// reach only the save area.

#include <string>

#include "engine/code/function_common.h"

// Read resolution: the save-area path when the file is there, else the bundle path, else "".
std::string file_resolve_read(const char* name);
// Save resolution: the save-area path ("" when the name is refused).
std::string file_resolve_save(const char* name);
// Closes every binary and text file the game left open (storing what was written), the legacy
// file and the open INI file (stored when changed).
void file_io_shutdown();

BUILTIN_ROUTINE(file_bin_open);
BUILTIN_ROUTINE(file_bin_rewrite);
BUILTIN_ROUTINE(file_bin_close);
BUILTIN_ROUTINE(file_bin_position);
BUILTIN_ROUTINE(file_bin_size);
BUILTIN_ROUTINE(file_bin_seek);
BUILTIN_ROUTINE(file_bin_read_byte);
BUILTIN_ROUTINE(file_bin_write_byte);
BUILTIN_ROUTINE(file_text_open_from_string);
BUILTIN_ROUTINE(file_text_open_read);
BUILTIN_ROUTINE(file_text_open_write);
BUILTIN_ROUTINE(file_text_open_append);
BUILTIN_ROUTINE(file_text_close);
BUILTIN_ROUTINE(file_text_read_string);
BUILTIN_ROUTINE(file_text_read_real);
BUILTIN_ROUTINE(file_text_readln);
BUILTIN_ROUTINE(file_text_eof);
BUILTIN_ROUTINE(file_text_eoln);
BUILTIN_ROUTINE(file_text_write_string);
BUILTIN_ROUTINE(file_text_write_real);
BUILTIN_ROUTINE(file_text_writeln);
BUILTIN_ROUTINE(file_open_read);
BUILTIN_ROUTINE(file_open_write);
BUILTIN_ROUTINE(file_open_append);
BUILTIN_ROUTINE(file_close);
BUILTIN_ROUTINE(file_read_string);
BUILTIN_ROUTINE(file_read_real);
BUILTIN_ROUTINE(file_readln);
BUILTIN_ROUTINE(file_eof);
BUILTIN_ROUTINE(file_write_string);
BUILTIN_ROUTINE(file_write_real);
BUILTIN_ROUTINE(file_writeln);

struct BuiltinContext;
// Clears the file tables and adds the file built-ins, which open the "File.." group.
void register_file_functions(const BuiltinContext& builtins);
