#include "core/options.h"

int32_t g_bSound = 1;
int32_t g_KeyMapping;
