#pragma once
// The drawing matrices are the core's Mat4 (engine/core/Math.h).
#include "engine/core/Math.h"
