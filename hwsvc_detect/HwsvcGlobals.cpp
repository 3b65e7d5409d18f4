#include "HwsvcGlobals.h"

#include <cstdarg>
#include <cstdio>

int g_bDebug = 0;
int g_bWow64 = 0;

void DebugPrint(const char* pszFormat, ...) {
    if (!g_bDebug) return;
    va_list args;
    va_start(args, pszFormat);
    vprintf(pszFormat, args);
    va_end(args);
}
