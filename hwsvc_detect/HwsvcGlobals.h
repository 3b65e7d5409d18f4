// The tool's two process-wide flags and its console helper. Single-threaded program: set in
// wmain before the driver is loaded, read by every later step.
#pragma once

extern int g_bDebug;   // "/debug" on the command line
extern int g_bWow64;   // IsWow64() at start; selects the direct control code

// printf that prints only with "/debug". Console texts are 8-bit and go to standard output.
void DebugPrint(const char* pszFormat, ...);
