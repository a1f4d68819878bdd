#pragma once
// Fills the error channel's hooks: event names, the object table, the display, the input state and
// the run state.
// Called by the event area's start-up step.
void error_report_hooks_install();
