#pragma once
// The debug listing of bytecode, and the debug information that maps instruction offsets to
// source lines ("#line name N" lines in the source text restart the count).

#include <cstdint>
#include <string>

class VMBuffer;
class tagIConsole;

// The pair {code offset, source position} with the largest code offset not above the offset;
// null when there is no debug information or the first pair lies above.
const int32_t* debug_info_find(const VMBuffer* debug, uint32_t offset);
// The source line (from 1) of the pair's source position, or -1; marker (may be null) receives the
// name of the governing "#line" marker ("" when none).
int debug_info_line_of(const int32_t* entry, const char* text, std::string* marker);
// Both steps for an instruction offset.
int debug_info_source_line(const VMBuffer* debug, const char* text, uint32_t offset, std::string* marker);

// One listing line (with its "\n") of the instruction at the offset; next receives the offset of
// the instruction after it. name is the routine's (for the names of its locals).
std::string listing_line(const char* name, const uint8_t* code, uint32_t size, uint32_t offset,
                         uint32_t* next);
void DumpInstruction(const char* name, const VMBuffer& code, uint32_t offset, tagIConsole& console);
void DumpCode(const char* name, const VMBuffer& code, tagIConsole& console);
