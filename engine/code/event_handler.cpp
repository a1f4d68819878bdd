/*
 * Owns the code object of one handler and runs it through code_execute_report, releasing the
 * result value afterwards.
 */
#include "engine/code/event_handler.h"

#include "engine/code/code_object.h"
#include "engine/code/error_channel.h"

CEvent::~CEvent() {
    delete code;
}

void CEvent::load_code(int32_t code_index) {
    delete code;
    // Nulled so that a negative index leaves no dangling pointer for the destructor.
    code = nullptr;
    name.clear();
    if (code_index >= 0) code = new CCode(code_index, 0);
}

bool CEvent::execute(CInstance* self, CInstance* other) {
    ScriptValue result;
    const bool ok = code_execute_report(code, self, other, &result, 0);
    value_release(&result);
    return ok;
}
