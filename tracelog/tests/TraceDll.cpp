// Plug-in flavour of the trace log inside a DLL, for the host-folder test.
#include <windows.h>

#include "TraceLog.h"

extern "C" __declspec(dllexport) int TraceFromDll() {
    int level = ReadLogLevel();
    TraceLog("from dll %d", level);
    return level;
}
