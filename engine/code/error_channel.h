#pragma once
// Runtime error channel (minimal form): messages are formatted and handed to a replaceable report
// handler. The default handler prints to stderr and ends the process when asked to abort.

// Receives every report; `abort` is true for fatal errors.
using ErrorReportHandler = void (*)(const char* text, bool abort);

// Installs a handler (null restores the default) and returns the previous one.
ErrorReportHandler error_set_report_handler(ErrorReportHandler handler);

// Fatal error raised by compiled code and engine code.
void runtime_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Report for a message that may let the game continue.
void ShowRuntimeError(const char* message, bool fatal);
// Shows and records a preformatted text.
int ReportError(const char* text, bool abort);
