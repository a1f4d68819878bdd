#pragma once
// Extension packages of the EXTN chunk: files of functions scripts call by name, bound when the
// game is prepared.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/extension/extension_functions.h"

class ChunkReader;

class CExtensionFunction {
public:
    virtual ~CExtensionFunction() = default;
    std::string name;
    std::string external_name;
    int32_t convention = 0;
    int32_t id = -1;
    int32_t argument_count = -1;
    int32_t argument_types[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    int32_t result_type = 2;
    // 2 (real) beyond the sixteenth argument.
    int32_t ArgumentType(int index) const { return index >= 0 && index < 16 ? argument_types[index] : 2; }
};

struct CExtensionConstant {
    std::string name;
    std::string value;
};

class CExtensionFile {
public:
    virtual ~CExtensionFile() = default;
    std::string file_name;
    int32_t kind = 0;  // 1 library, 2 script file
    std::string init_function;
    std::string final_function;
    std::vector<CExtensionFunction> functions;
    std::vector<CExtensionConstant> constants;
};

class CExtensionPackage {
public:
    // The tag starts as "temp%d" with one draw of the random number generator.
    CExtensionPackage();
    virtual ~CExtensionPackage() = default;
    std::string name;
    std::string tag;
    std::string third;
    std::vector<CExtensionFile> files;
};

// Forgets the packages and the binding tables.
void Extension_Reset();
bool Extension_LoadChunk(ChunkReader& reader);
// Drops the reserved package and binds every function of the others through DLL_Define.
bool Extension_Prepare();

// The initialisation (game start) or finalisation (game end) function of every file that names
// one: a script of that name, else the package's function. A missing one is reported with
// "Could not locate initialization function %s" (or finalization) and ends the game; false then,
// and when such a script ended in a fatal error.
bool Extension_RunInitFunctions();
bool Extension_RunFinalFunctions();

int32_t Extension_PackageCount();
// Null for an empty slot or an index outside the array.
const CExtensionPackage* Extension_Package(int32_t index);
