#pragma once
// Interim sink for engine diagnostics: standard error, until the debug console takes them over.

void DiagnosticOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));
