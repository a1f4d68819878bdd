/*
 * Checks a function's declared parameters, logs one error line that says why it cannot be defined,
 * and returns -1.
 */
#include "engine/code/dll_define.h"

#include "engine/code/consoles.h"

int DLL_Define(const char* library, const char* name, int, int argumentCount, const int* argumentTypes,
               bool) {
    if (argumentCount > 16) {
        DebugConsole.Output(
            "ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n", name,
            argumentCount);
        return -1;
    }
    // With four or fewer parameters the body never runs, so argumentTypes is not read; with five,
    // each entry must be 2 to get past the loop.
    for (int i = 0; i < argumentCount && argumentCount > 4; ++i)
        if (argumentTypes[i] != 2) {
            DebugConsole.Output(
                "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all "
                "numbers\n",
                name);
            return -1;
        }
    DebugConsole.Output("ERROR :: DLL_Define :: library %s is not available for %s\n", library, name);
    return -1;
}
