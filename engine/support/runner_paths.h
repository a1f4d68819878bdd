#pragma once
// Process-wide paths: the executable, the game file and its folder, and the per-user save prefix.
// The getters compute on first use and keep the text until RunnerPaths_Free; callers never free it.

// The executable's full path.
const char* ExecutablePath_Get();
// The game file's folder with a trailing "/"; the executable's folder when no game path has one.
const char* GameDirectory_Get();
// The save area: $XDG_DATA_HOME (else ~/.local/share, with ~ from $HOME or else the account's home
// folder in the user database), "/", the game name, "/", with "." and ".." resolved by the text
// (as every name of the save area is), so that the folder made and the files opened are one. A
// relative XDG_DATA_HOME is ignored, said once on standard error. Empty when the game name is
// empty or cannot name a single folder, and (said on standard error) when no folder of the user's
// is known.
const char* SavePrefix_Get();

// The game file path; null while none is known.
const char* GameFilePath_Get();
void GameFilePath_Set(const char* path);
// The game's project name, which names the save area.
void GameName_Set(const char* name);
const char* GameName_Get();
// A prefix handed over by the previous game; empty to recompute.
void SavePrefix_Set(const char* prefix);

// Forgets the game path, the game directory and the save prefix.
void RunnerPaths_Free();
