/*
 * Works out the routine-relative line that the error report prints for a call record.
 */
#include "engine/code/game_descriptor.h"

#include <cstring>

#include "engine/code/code_state.h"

int call_record_line(const CompiledCallRecord& record) {
    const CompiledRoutine* routine = record.routine;
    if (routine == nullptr) return record.line;
    if (record.where.line() == 0) return 0;
    // A line in another file has no meaningful distance from the routine's start.
    if (std::strcmp(record.where.file_name(), routine->file) != 0) return -1;
    return int(record.where.line()) - routine->first_line;
}
