// Basic declarations shared by every header of the application framework (platform/afx): the
// Windows headers it builds on, forward declarations, and the few constants of its own.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <tchar.h>

class CObject;
class CCmdTarget;
class CWinThread;
class CWinApp;
class CWnd;
class CDialog;
class CDC;
class CGdiObject;
class CBitmap;
class CFont;
class CBrush;
class CPen;
class CPalette;
class CRgn;
class CImageList;
class CArchive;
class CFile;
class CDataExchange;
struct CRuntimeClass;

// Worker thread function of AfxBeginThread; its result is the thread's exit code.
typedef UINT(__cdecl* AFX_THREADPROC)(LPVOID);

// String resource holding the application's title (the default caption of message boxes).
#define AFX_IDS_APP_TITLE 0xE000

// Notification code of commands from menus and accelerators, equal to BN_CLICKED.
#define CN_COMMAND 0
