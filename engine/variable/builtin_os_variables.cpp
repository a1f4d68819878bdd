// The read-only platform variables: platform, device, system version, browser and back-buffer size.

#include <sys/utsname.h>

#include <cstdio>

#include "engine/graphics/display_device.h"
#include "engine/support/platform_services.h"
#include "engine/variable/builtin_variable_families.h"

namespace {
namespace os_variables {

using I = CInstance;
using V = ScriptValue;

// Every getter here ends in this helper, which stores a real and returns true, so reading a
// platform variable cannot fail.
bool give(V* result, double x) {
    value_set_real(result, x);
    return true;
}

bool get_os_type(I*, int32_t, V* r) {
    return give(r, double(os_type_code()));
}
bool get_os_device(I*, int32_t, V* r) {
    return give(r, -1.0);
}
// The kernel release as major * 65536 + minor.
bool get_os_version(I*, int32_t, V* r) {
    // Zero-initialised, as are the two numbers, so a failed uname reads as version 0.
    struct utsname name {};
    int major = 0, minor = 0;
    // Parsing stops after the second number, so a suffix is ignored: "6.8.0-generic" gives 6 and
    // 8, which reads as 6 * 65536 + 8 = 393224. A release with one number leaves minor at 0.
    if (uname(&name) == 0) std::sscanf(name.release, "%d.%d", &major, &minor);
    return give(r, double(major) * 65536.0 + double(minor));
}
bool get_os_browser(I*, int32_t, V* r) {
    return give(r, -1.0);
}
bool get_browser_width(I*, int32_t, V* r) {
    return give(r, double(display_back_buffer_width()));
}
bool get_browser_height(I*, int32_t, V* r) {
    return give(r, double(display_back_buffer_height()));
}

// The macros paste get_ onto each row's name, so a getter and its row must be spelled alike.
const BuiltinVariableDef kDefs[] = {
    BUILTIN_VARIABLE_RO(os_type),    BUILTIN_VARIABLE_RO(os_device),     BUILTIN_VARIABLE_RO(os_version),
    BUILTIN_VARIABLE_RO(os_browser), BUILTIN_VARIABLE_RO(browser_width), BUILTIN_VARIABLE_RO(browser_height),
};

}  // namespace os_variables
}  // namespace

std::span<const BuiltinVariableDef> os_variable_defs() {
    return os_variables::kDefs;
}
