#include "engine/code/error_channel.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

void default_report_handler(const char* text, bool abort) {
    std::fprintf(stderr, "ERROR!!! :: %s\n", text);
    std::fflush(stderr);
    if (abort) std::exit(1);
}

ErrorReportHandler g_report_handler = default_report_handler;

}  // namespace

ErrorReportHandler error_set_report_handler(ErrorReportHandler handler) {
    ErrorReportHandler previous = g_report_handler;
    g_report_handler = handler != nullptr ? handler : default_report_handler;
    return previous;
}

void runtime_error(const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    ShowRuntimeError(message, true);
}

void ShowRuntimeError(const char* message, bool fatal) {
    ReportError(message != nullptr ? message : "", fatal);
}

int ReportError(const char* text, bool abort) {
    g_report_handler(text != nullptr ? text : "", abort);
    return 0;
}
