#pragma once
// Operating-system helpers: starting programs and documents, the temporary and current directories,
// file and directory tests, directory trees and file-name parts. Names are not mapped into the save
// area or the bundle (callers map first). Text results are new memory-manager texts (MemFree them).
// Both "/" and "\" count as separators.

#include <cstddef>
#include <string>

// Opens a document or URL with the desktop's handler, or starts an executable file with the
// parameters, in the folder; true when it was started. Nothing passes through a shell.
bool File_ShellExecute(const char* file, const char* parameters, const char* folder);
// Starts the program with the parameters (split like a command line, quotes grouping) in the folder;
// with wait, returns once it has ended, calling the wait pump about every 50 ms. True when started.
bool File_ExecuteProcess(const char* program, const char* parameters, const char* folder, bool wait);
// Called while File_ExecuteProcess waits, so that the game window keeps answering.
void File_SetWaitPump(void (*pump)());

// Determined once at start-up: $TMPDIR, else "/tmp".
void File_TempDirectoryInit();
const char* File_TempDirectory();
char* File_CurrentDirectory();
bool File_IsPlainFile(const char* path);
bool File_IsDirectory(const char* path);
bool File_CreateDirectoryTree(const char* path);
// Creates the folder that holds the path (cut at the last "\" or "/"), with missing parents.
void create_parent_directory(const char* path);
// Deletes the folder with everything in it; stops at the first entry that cannot be deleted.
// Symbolic links are removed, never followed.
bool File_DeleteDirectoryTree(const char* path);

// An absolute path ("\" read as "/") with its "." and ".." parts resolved by the text alone,
// never by the file system, so that it names the same place whether or not the folders it
// passes exist: "/a/missing/../b" is "/a/b"; a ".." at the root stays there. A trailing
// separator is kept; nothing left is "/".
std::string File_LexicalPath(const std::string& path);

char* File_PathPart(const char* name);
char* File_NamePart(const char* name);
char* File_ExtPart(const char* name);
char* File_DrivePart(const char* name);

// Reads one command-line token from the position: separators (the space and every byte below it)
// are skipped, double quotes group and are dropped. Returns the position after the token; token
// stays empty when only separators were left.
size_t File_NextArgumentToken(const char* text, size_t position, std::string& token);
