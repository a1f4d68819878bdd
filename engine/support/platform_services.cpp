/*
 * Gathers what the engine asks of the desktop: opening an address in the browser, language and
 * region from the locale variables, the pause notice and the display's resolution. Addresses are
 * normalised before launch, and locale names are cut into parts that are looked up or returned.
 * The launcher override and the two pause flags live in g_support; the pause flags change state
 * only when the per-frame advance runs.
 */
#include "engine/support/platform_services.h"

#include <strings.h>

#include <cstdlib>
#include <string>

#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/support_state.h"
#include "platform/system/browser_launch.h"
#include "platform/window/game_window.h"

namespace {

// Primary language number and code, searched first to last.
struct LanguageRow {
    int number;
    const char* code;
};
// Order matters: a language number that occurs more than once is reported by the code of its
// earliest row, so a row moved or inserted ahead can change results.
constexpr LanguageRow kLanguages[] = {
    {54, "af"},   {28, "sq"},   {132, "gsw"}, {94, "am"},   {1, "ar"},    {43, "hy"},  {77, "as"},
    {44, "az"},   {109, "ba"},  {45, "eu"},   {35, "be"},   {69, "bn"},   {126, "br"}, {2, "bg"},
    {146, "ku"},  {92, "chr"},  {3, "ca"},    {4, "zh"},    {131, "co"},  {26, "hr"},  {5, "cs"},
    {6, "da"},    {140, "prs"}, {101, "dv"},  {19, "nl"},   {9, "en"},    {37, "et"},  {56, "fo"},
    {100, "fil"}, {11, "fi"},   {12, "fr"},   {98, "fy"},   {86, "gl"},   {55, "ka"},  {7, "de"},
    {8, "el"},    {111, "kl"},  {71, "gu"},   {104, "ha"},  {117, "haw"}, {13, "he"},  {57, "hi"},
    {14, "hu"},   {15, "is"},   {112, "ig"},  {33, "id"},   {93, "iu"},   {60, "ga"},  {52, "xh"},
    {53, "zu"},   {16, "it"},   {17, "ja"},   {75, "kn"},   {63, "kk"},   {83, "kh"},  {134, "qut"},
    {135, "rw"},  {87, "kok"},  {18, "ko"},   {64, "ky"},   {84, "lo"},   {38, "lv"},  {39, "lt"},
    {46, "dsb"},  {110, "lb"},  {47, "mk"},   {62, "ms"},   {76, "ml"},   {58, "mt"},  {129, "mi"},
    {122, "arn"}, {78, "mr"},   {124, "moh"}, {80, "mn"},   {97, "ne"},   {20, "no"},  {130, "oc"},
    {72, "or"},   {99, "ps"},   {21, "pl"},   {22, "pt"},   {103, "ff"},  {70, "pa"},  {107, "quz"},
    {24, "ro"},   {23, "rm"},   {25, "ru"},   {133, "sah"}, {59, "smn"},  {79, "sa"},  {108, "nso"},
    {50, "tn"},   {91, "si"},   {27, "sk"},   {36, "sl"},   {10, "es"},   {65, "sw"},  {29, "sv"},
    {90, "syr"},  {40, "tg"},   {95, "tzm"},  {73, "ta"},   {68, "tt"},   {74, "te"},  {30, "th"},
    {81, "bo"},   {115, "ti"},  {31, "tr"},   {66, "tk"},   {34, "uk"},   {46, "hsb"}, {32, "ur"},
    {128, "ug"},  {67, "uz"},   {3, "ca"},    {42, "vi"},   {82, "cy"},   {136, "wo"}, {120, "ii"},
    {106, "yo"},
};

bool launch(const char* address) {
    return g_support.platform.launcher != nullptr ? g_support.platform.launcher(address)
                                                  : browser_open(address);
}

}  // namespace

std::string url_normalise(const char* address) {
    std::string url = address != nullptr ? address : "";
    // Backslashes go first, so that doubled ones are also seen as "//" by the loop below.
    for (char& c : url)
        if (c == '\\') c = '/';
    size_t at = 0;
    while ((at = url.find("//", at)) != std::string::npos) {
        if (at == 0 || url[at - 1] != ':')
            url.erase(at, 1);
        else
            ++at;
    }
    return url;
}

int OpenURL(const char* address) {
    const std::string url = url_normalise(address);
    // An address beginning with "-" would be read as an option by the launcher.
    if (!url.empty() && url[0] != '-' && launch(url.c_str())) return 0;
    DebugConsole.Output("OpenURL: ShellExecute failed.");
    ShowRuntimeError("Could not launch openUrl", false);
    return 1;
}

void url_set_launcher(UrlLauncher launcher) {
    g_support.platform.launcher = launcher;
}

bool http_url_allowed(const char* url) {
    return url != nullptr && (strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0);
}

std::string os_locale_name() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (value != nullptr && *value != 0) return value;
    }
    return {};
}

std::string os_language_for_locale(const std::string& locale) {
    // With none of the separators present the whole name is taken. "da_DK.UTF-8" gives "da", while
    // "C" matches no row and ends as "--".
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    for (const LanguageRow& row : kLanguages) {
        if (language != row.code) continue;
        // The first row of that language number wins.
        for (const LanguageRow& first : kLanguages)
            if (first.number == row.number) return first.code;
    }
    return "--";
}

std::string os_get_language_direct() {
    return os_language_for_locale(os_locale_name());
}

std::string os_get_region_direct() {
    const std::string locale = os_locale_name();
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return {};
    // For "da_DK.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters,
    // "DK". Without a dot or "@" the length becomes huge and substr stops at the end of the text.
    return locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
}

int os_type_code() {
    return 0;
}

void pause_event_register() {
    g_support.platform.pause_registered = true;
}

bool os_is_paused_direct() {
    return g_support.platform.paused;
}

// Registering only sets a flag; the next call here turns it into the paused state, and the call
// after that clears it unless another pause was registered meanwhile. Several registrations
// between two calls count as one.
void pause_notice_advance() {
    if (g_support.platform.pause_registered) {
        DebugConsole.Output("Pause event has been registered for this frame\n");
        g_support.platform.paused = true;
        g_support.platform.pause_registered = false;
    } else if (g_support.platform.paused) {
        DebugConsole.Output("Pause event has been unregistered\n");
        g_support.platform.paused = false;
    }
}

double display_dpi_direct(bool horizontal) {
    float h = 0, v = 0;
    if (window_display_dpi(h, v)) return horizontal ? h : v;
    return 96.0;
}
