#include "engine/base/console.h"

#include <cstdarg>
#include <cstdio>

namespace {
class TConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override {
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
    }
};

TConsole error_console_instance;
}  // namespace

tagIConsole& error_console = error_console_instance;
