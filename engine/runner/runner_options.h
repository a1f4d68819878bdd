#pragma once
// The runner's own settings in section "Windows" of "options.ini", and the dialog that asks for a
// game file.

class IniFile;

// Missing keys leave their settings unchanged; options given on the command line win.
void Options_ReadIniWindows(const IniFile* ini);
// The chosen game file as a new memory-manager text, or null. There is no dialog yet: always null.
char* GameFile_AskOpen();
