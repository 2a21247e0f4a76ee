#pragma once
#include <string>
#include "data/Up.h"
