#include "engine/io/Json.h"
#include "shell/Top.h"
#include "services/demo/Other.h"
