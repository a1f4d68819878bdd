#pragma once
// INI files by name: read from the save area, else from the bundle; changes written to the save area.

class IniFile;

// Replaces the INI's content with the named file's (a missing or unreadable file gives an empty
// INI); null only empties it.
void IniFile_Load(IniFile& ini, const char* fileName);
