// The plain process-wide state of AppGlobals.h: zero before any object is built, so it needs no
// place in the order of CorvaselApp.cpp (the application object's constructor already sets
// g_uInstanceMsg). A test program that links the dialog without the application object has it
// too.
#include "AppGlobals.h"

UINT g_uInstanceMsg;
std::atomic<bool> g_bUpdating{false};
CRITICAL_SECTION g_csThumbnails;
HWND g_hMainDlg;
int g_bDisplayChanging;
ULONG_PTR g_gdiplusToken;
int g_nResMenuRedraws;
