#pragma once
// Services and facts of the machine: URL opening, the user's language and region, the pause
// notice and the display's dots per inch.

#include <cstdint>
#include <string>

// The address with "\" made "/" and doubled slashes shrunk, except the two after a scheme's colon.
std::string url_normalise(const char* address);
// 0 when the address was handed to the browser, 1 on failure (reported as "Could not launch openUrl").
int OpenURL(const char* address);
// Replaces the browser launch (tests); null restores it.
using UrlLauncher = bool (*)(const char* address);
void url_set_launcher(UrlLauncher launcher);
// True for a URL that begins with "http://" or "https://", in any letter case.
bool http_url_allowed(const char* url);

// Two-letter language code from the user's locale ("--" when unknown) and the country code.
std::string os_get_language_direct();
std::string os_get_region_direct();
// The locale name the two above read (LC_ALL, LC_MESSAGES, LANG).
std::string os_locale_name();
// The code for a locale name such as "da_DK.UTF-8".
std::string os_language_for_locale(const std::string& locale);
int os_type_code();

// Pause notice: the window lost the activation; os_is_paused reads 1 for the next frame.
void pause_event_register();
bool os_is_paused_direct();
// The display's dots per inch, horizontal or vertical (96 when the display does not say).
double display_dpi_direct(bool horizontal);

// Per frame: a pause registered since the last call reads 1 until the next call.
void pause_notice_advance();
