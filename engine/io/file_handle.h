#pragma once
// File handles: a whole file held in a growing memory buffer. Opening for reading loads the file at
// once; a handle opened for writing stores its bytes into the save area when it is closed. Paths
// given here are already resolved (mapped into the save area or the bundle).

#include <cstddef>
#include <cstdint>

struct FileHandle;

// Mode letters: 't' text, 'r' read, 'w' write, 'a' append (read and write, position at the end),
// '+' write. Reading loads the file (text mode skips EF BB BF at the start); a read-only open of a
// missing file gives null; a writing open of a missing file starts empty and never fails.
FileHandle* file_handle_open(const char* path, const char* mode);
// A read-only handle over a copy of the bytes; nothing is stored at close.
FileHandle* file_handle_open_memory(const char* bytes, size_t count);
// Where a writing handle stores its bytes at close (the path it was opened on by default).
void file_handle_set_store_path(FileHandle* handle, const char* path);
// Stores a writing handle's bytes into the save area, then frees the handle.
void file_handle_close(FileHandle* handle);

int64_t file_handle_tell(const FileHandle* handle);
int64_t file_handle_size(const FileHandle* handle);
// Origin 0 start, 1 relative, 2 end; a negative result is clamped to 0, no upper clamp.
int64_t file_handle_seek(FileHandle* handle, int64_t position, int origin);
bool file_handle_eof(const FileHandle* handle);
// At the end, or the next byte is CR or LF.
bool file_handle_eoln(const FileHandle* handle);
// The byte at the position, advancing; 0xFF (still advancing) at or past the end.
int file_handle_read_char(FileHandle* handle);
// Skips white space, parses a number as strtod does and advances past it; 0 when none.
double file_handle_read_real(FileHandle* handle);
// Writes with every LF not preceded by CR turned into CR LF.
void file_handle_write_text(FileHandle* handle, const char* text);
// Writes at the position; a gap past the end is filled with zeros.
void file_handle_write_bytes(FileHandle* handle, const void* bytes, size_t count);
