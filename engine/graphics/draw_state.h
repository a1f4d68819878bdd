#pragma once
// Drawing state shared by the 2-D drawers.

#include <cstdint>
