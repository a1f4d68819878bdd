#pragma once
// The bytecode chunks (CODE, VARI, FUNC). A compiled game has them empty. A data file with
// bytecode has its routines copied out of CODE (those of the older format, below header version
// 15, rewritten to the current opcode numbering), its variable and function reference chains
// patched into the copies, and every routine validated as a whole before anything runs; a file
// whose bytecode does not check out is refused with the routine and offset at fault.

#include <cstdint>
#include <string>

class ChunkReader;
class FormContainer;

// First pass: the number of code entries.
bool Code_FirstPass(ChunkReader& reader);
int32_t Code_EntryCount();
bool CODE_Remap(ChunkReader& reader);
bool VARI_Load(ChunkReader& reader);
bool FUNC_Load(ChunkReader& reader);
// After the second pass: patches the reference chains, validates every routine and installs them
// with the string table. False (with the reason in `error`) when the bytecode is refused.
bool Code_Finish(const FormContainer& form, std::string& error);
void Code_Reset();
