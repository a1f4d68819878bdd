#pragma once
// Fills the error channel's hooks: event names, the object table, the display, the input state and
// the run state.

// Done at static start-up already; start-up names it again so that every program that starts has it.
void error_report_hooks_install();
