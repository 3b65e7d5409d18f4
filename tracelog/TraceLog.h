// Trace log: printf-style trace lines to the debugger (level 2 and up) and, at level 3, to
// the program's log file. The level comes from LOG_LEVEL in section DEBUG of the program's
// ini file next to the running executable. Each program links its own flavour of this
// library (tag, ini and log names compiled in); nothing is shared between flavours.
//
// Threads: every function may be called from any thread. g_nLogLevel is a plain aligned int;
// a trace call racing a re-read sees either the old or the new level.
#pragma once
#include <windows.h>

#include "CLogFile.h"

extern int g_nLogLevel;
extern CLogFile g_LogFile;

// Per-program values of this flavour (constant-initialised, safe during static construction).
extern const char g_szTraceTag[];
extern const wchar_t g_szTraceIniName[];
extern const wchar_t g_szTraceLogName[];

int ReadLogLevel();
int GetLogLevel();
BOOL GetIniPath(wchar_t* pszPath, int nSize);

// Narrow format: Microsoft printf rules (%s narrow, %S wide).
void TraceLog(const char* pszFormat, ...);
// Wide format: Microsoft wprintf rules (%s wide, %S narrow). Lines read "<tag> - text".
void TraceLogW(const wchar_t* pszFormat, ...);
