#pragma once
// Moved to engine/base/Log.h (engine/io uses it, and engine/io must not include
// engine/core). Kept for code written before the move; include the new path.
#include "engine/base/Log.h"
