#pragma once
// Save area and bundle: every file name of the game is mapped before it is opened. Reads look in the
// save area (a per-user folder that receives every write) and in the bundle (the folder of the game's
// own files); writes reach only the save area. Names that point elsewhere are redirected or refused
// unless the user picked them in a file dialog. "\" is accepted as a separator everywhere.

#include <cstddef>
#include <cstdio>
#include <string>

// Mappings; an empty result means the file does not exist for the game. A null name gives "".
std::string BundlePath_Map(const char* name);
std::string SavePath_Map(const char* name);
// Forms that fill a caller's buffer (truncated to fit, always terminated).
void BundlePath_Map(char* destination, size_t size, const char* name);
void SavePath_Map(char* destination, size_t size, const char* name);

// Files read whole are refused past these sizes: any file, and a text (a text file, an INI file, a
// play script).
constexpr size_t kWholeFileLimit = size_t(256) << 20;
constexpr size_t kTextFileLimit = size_t(16) << 20;

// Only regular files exist for the game: a folder, a FIFO or a device is skipped with a message on
// the debug console (and never opened in a way that could wait for a writer).
bool BundleFile_Exists(const char* name);
bool SaveFile_Exists(const char* name);
// The whole mapped file in a new memory-manager block (1 zero byte for an empty file); null when the
// file cannot be read or is larger than kWholeFileLimit (refused with a message).
void* BundleFile_Load(const char* name, size_t* size);
void* SaveFile_Load(const char* name, size_t* size);
// A regular file at a resolved path, whole; false (with a message on the debug console) when it is
// missing, not a regular file, unreadable or larger than the limit.
bool File_ReadRegular(const std::string& path, std::string* bytes, size_t limit);
// Creates the missing folders, then writes a new file beside the target (named after it and the
// process, always created afresh: a file or link already of that name is never written through or
// reused, and two processes never share one), flushes it to the disk,
// renames it over the target and flushes the folder: a crash or power loss leaves the old file or
// the new one, never a torn or empty one. False when it cannot be written completely.
bool SaveFile_Write(const char* name, const void* bytes, size_t count);
// Settles the writes of the file by processes that were killed inside them: a file another process
// wrote that such a write displaced and had not yet stored merged is put back in its place (only
// the killed process's own progress goes), and their leftovers are removed. Run before the file is
// read to load or save it, under the save area's lock.
void SaveFile_SettleKilledWrites(const char* name);
// Gives up the file this process's last write of the name displaced and holds on the disk (a save
// that merges no more).
void SaveFile_ReleaseHeld(const char* name);
// The next SaveFile_Write of the mapped path swaps its file in atomically instead of renaming over
// the old one, and keeps the old one's bytes when they are not the expected ones (none expected:
// no file was there): another process wrote it since the caller read it, and the caller merges it.
void SaveFile_ExpectBefore(const char* name, bool none, const std::string& expected);
// How that write ended: its file in place (else it failed, with the error, or handed back another
// process's file and left that one where it was), and whether the file system refused renameat2's
// flags so that the file was renamed over the one read just before (exact only under a lock).
struct SaveOutcome {
    bool stored = false;
    int error = 0;
    bool renamed_plainly = false;
};
// After that write: true and the replaced file's bytes when it was not the expected one; the bytes
// written; how it ended. Ends the expectation.
bool SaveFile_TakeDisplaced(std::string* displaced, std::string* written, SaveOutcome* outcome = nullptr);
// True when the file of the name is no longer the one the last expected write put there: another
// process has swapped its own in since.
bool SaveFile_ReplacedSince(const char* name);
// The temporary file a write has open, or ""; a signal handler ending the process removes it.
const char* SaveFile_PartBeingWritten();
bool SaveFile_Delete(const char* name);
// True when the path (symbolic links resolved) lies strictly below the save area: the folders a game
// may remove whole. The save area itself and everything outside it are refused.
bool SavePath_IsBelowSaveArea(const std::string& path);
// No mapping: names the user gave on the command line.
FILE* File_OpenUtf8(const char* name, const char* mode);

// The executable's folder with a trailing separator, set once the game data is loaded; "" before.
void WorkingDirectory_Set(const char* folder);
const char* WorkingDirectory_Get();

// Allow-lists of paths the user picked: a whole name (compared case-insensitively) or, with
// isPrefix, a folder whose contents are allowed. Newest first.
void LoadSave_AllowRead(const char* path, bool isPrefix);
void LoadSave_AllowWrite(const char* path, bool isPrefix);
void LoadSave_ClearAllowLists();
// True when a folder entry of the read allow-list holds the path.
bool LoadSave_ReadFolderAllowed(const char* path);

// The absolute form of a name against the current directory: "\" becomes "/", "." and ".." resolved
// without touching the file system.
std::string LoadSave_FullPath(const char* name);
