#pragma once
#include "engine/E.h"
#include "shell/Top.h"
