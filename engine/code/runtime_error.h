#pragma once
// The fatal run-time error: reports the message and ends the game with exit code 1.

[[noreturn]] void runtime_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
