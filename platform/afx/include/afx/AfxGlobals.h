// Process-wide functions of the framework: the application and thread objects, the module
// whose resources the framework loads, message boxes, worker threads, and the entry point.
//
// Threads: AfxGetApp, the resource handle and AfxBeginThread may be used from any thread;
// AfxGetThread and AfxGetMainWnd answer for the calling thread; AfxMessageBox and the message
// pump belong to a thread with windows.
#pragma once
#include "AfxDefs.h"

CWinApp* AfxGetApp();
// The thread object of the calling thread: the application object on the thread that built
// it, the CWinThread of an AfxBeginThread thread, NULL elsewhere.
CWinThread* AfxGetThread();
// The main window of the calling thread's thread object (the application's for the main thread).
CWnd* AfxGetMainWnd();
LPCWSTR AfxGetAppName();

// The module the framework loads dialogs, bitmaps, icons and strings from: the one set by
// AfxSetResourceHandle or AfxWinInit, otherwise the executable.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
HINSTANCE AfxGetInstanceHandle();

// Message box owned by the main window, captioned with the application's name. Without an
// icon flag, MB_OK and MB_OKCANCEL get MB_ICONEXCLAMATION, MB_YESNO and MB_YESNOCANCEL
// MB_ICONQUESTION.
int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// Starts a worker thread running pfnThreadProc(pParam). The returned object deletes itself
// (and closes its handle) when the thread ends, unless m_bAutoDelete is cleared first (start
// the thread with CREATE_SUSPENDED to do that safely). NULL when the thread cannot start.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

// Kept for the applications that call it: ActiveX control containment is not provided.
void AfxEnableControlContainer();

// Entry point work: AfxWinInit records the instance, command line and show state;
// AfxWinMain then runs InitInstance and, when it returns TRUE, the thread's message loop;
// when it returns FALSE it calls ExitInstance at once. Its result is the process exit code.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);

// One message through the calling thread's PreTranslateMessage chain and then dispatched;
// FALSE on WM_QUIT.
BOOL AfxPumpMessage();
void AfxPostQuitMessage(int nExitCode);
// The message most recently taken from the queue by the framework on this thread.
const MSG* AfxGetCurrentMessage();

// Frees the temporary CWnd, CDC and CGdiObject wrappers made by FromHandle on this thread.
// The framework calls it when the thread is idle outside every window procedure.
void AfxDeleteTempMaps();

// Window procedure of every window attached to a CWnd.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
