// Process-wide state of the capture application. The objects with constructors are defined in
// CorvaselApp.cpp, in the order in which they must be built; the plain globals (AppGlobals.cpp)
// start at zero.
//
// Threads: everything here belongs to the user-interface thread, except g_bUpdating (raised by
// that thread, cleared by the thumbnail worker) and g_csThumbnails (held by the worker).
#pragma once
#include <afx/Afx.h>

#include <atomic>
#include <vector>

// Picture (My Pictures) and video (My Videos) folders, each with a trailing backslash.
extern CString g_strImageDir;
extern CString g_strVideoDir;
// Listed clip names, then listed picture names: index k is item k of the thumbnail strip.
extern std::vector<CString> g_VectorImageNames;
// Images of the thumbnail strip (80 x 60, 24-bit), image k for item k.
extern CImageList g_ImageList;

// The registered message of the instance name; set by the application object's constructor.
extern UINT g_uInstanceMsg;
// Raised before the thumbnail worker starts, cleared by the worker as its last step.
extern std::atomic<bool> g_bUpdating;
// Held by the thumbnail worker for its whole run; lives as long as the main dialog object.
extern CRITICAL_SECTION g_csThumbnails;
// The main dialog's window; its address is the thumbnail worker's parameter.
extern HWND g_hMainDlg;
// TRUE while a WM_DISPLAYCHANGE is being handled.
extern int g_bDisplayChanging;
// GDI+ token, 0 until GDI+ has been started.
extern ULONG_PTR g_gdiplusToken;
// Ticks of the resolution drop-down's redraw timer since the resolution button was last clicked.
extern int g_nResMenuRedraws;

// Ids of the main dialog's window timers.
enum : UINT_PTR {
    RecordClockTimer = 1,    // 1000 ms, while recording
    ThumbRetryTimer = 2,     // 500 ms, a refresh asked for while the thumbnail worker ran
    RedrawResMenuTimer = 3,  // 500 ms, seven redraws of the resolution drop-down
    RebuildGraphTimer = 4,   // 100 ms, the preview rebuilt after a resolution choice
};

// Private window messages of the main dialog.
enum : UINT {
    WM_SHNOTIFY_IMG = 2024,  // shell change in the picture folder
    WM_SHNOTIFY_AVI = 2025,  // shell change in the video folder
    WM_FGNOTIFY = 2026,      // events of the recording graph
};
