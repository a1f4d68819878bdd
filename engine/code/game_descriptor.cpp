#include "engine/code/game_descriptor.h"

#include <cstring>

#include "engine/code/code_state.h"

int call_record_line(const CompiledCallRecord& record) {
    if (record.file == nullptr) return record.line;
    if (record.where.line() == 0) return 0;
    if (std::strcmp(record.where.file_name(), record.file) != 0) return -1;
    return int(record.where.line()) - record.first_line;
}
