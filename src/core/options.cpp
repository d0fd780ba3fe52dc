#include "core/options.h"

int32_t g_bSound = 1;
int32_t g_bDblScan = 1;
int32_t g_CompositeBlur;
int32_t g_1bitDisplay;
int32_t g_GiantScreen;
int32_t video_cut;
int32_t video_page;
int32_t g_KeyMapping;
int32_t printer_enabled;
