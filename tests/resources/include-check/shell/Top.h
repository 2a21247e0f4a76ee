#pragma once
#include "data/Up.h"
#include "engine/E.h"
