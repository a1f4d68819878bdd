#pragma once
// Messages shown to the user outside the error report.

// Shows the text to the user; returns 1 (acknowledged).
int ShowMessageBox(const char* text);
