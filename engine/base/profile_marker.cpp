#include "engine/base/profile_marker.h"

bool g_profilingFrame = false;

ProfileRecorder g_profileRecorder = {[](int32_t, int32_t) {}, [] {}};
