#pragma once
// The desktop's clipboard, as text (UTF-8).

#include <string>

bool window_clipboard_has_text();
// Empty when the clipboard holds no text.
std::string window_clipboard_text();
// Null sets an empty text.
void window_clipboard_set_text(const char* text);
