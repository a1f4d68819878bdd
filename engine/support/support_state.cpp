#include "engine/support/support_state.h"

constinit SupportState g_support;
