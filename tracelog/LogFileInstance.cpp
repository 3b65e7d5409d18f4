// The program's log file object. Kept alone in its own object file: a program that must place
// g_LogFile at a fixed point of its own static construction defines it there, and the linker
// then never pulls this one in.
#include "TraceLog.h"

CLogFile g_LogFile(g_szTraceLogName, 1, 3);
