/*
 * Keeps one zero-initialised status record and hands every caller its address.
 */
#include "Lib/HiG/HiGData.h"

namespace {
HiGStatus g_status = {};
}

HiGStatus* HiGGetWorkArea() { return &g_status; }
