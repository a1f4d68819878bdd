#include "engine/io/ini_load.h"

#include <string>

#include "engine/base/ini_file.h"
#include "engine/io/load_save.h"

void IniFile_Load(IniFile& ini, const char* fileName) {
    if (fileName == nullptr) {
        ini.Destroy();
        return;
    }
    const std::string path = SaveFile_Exists(fileName) ? SavePath_Map(fileName) : BundlePath_Map(fileName);
    std::string bytes;
    if (!File_ReadRegular(path, &bytes, kTextFileLimit)) bytes.clear();
    ini.OpenFromBytes(bytes.data(), bytes.size(), fileName, SaveFile_Write);
}
