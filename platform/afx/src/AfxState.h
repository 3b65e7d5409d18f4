// Internal state of the framework: per-thread state (the thread object, the message being
// handled, the window being created) and the handle maps that tie Win32 handles to wrapper
// objects. Not part of the public headers.
#pragma once
#include <unordered_map>

#include "afx/AfxDefs.h"

struct AfxTempMaps {
    std::unordered_map<HWND, CWnd*> windows;
    std::unordered_map<HDC, CDC*> dcs;
    std::unordered_map<HGDIOBJ, CGdiObject*> gdiObjects;
    std::unordered_map<HIMAGELIST, CImageList*> imageLists;
};

// Plain data only: thread_local objects with destructors are avoided on purpose.
struct AfxThreadState {
    CWinThread* pCurrentThread;
    MSG lastSentMsg;       // message being handled by AfxWndProc, for Default()
    MSG msgCur;            // message last taken from the queue by the framework
    CWnd* pWndInit;        // window being created; the CBT hook attaches it
    HHOOK hHookCbt;
    int nHookDepth;
    int nWndProcDepth;     // nesting of AfxWndProc calls on this thread
    AfxTempMaps* pTempMaps;
};

AfxThreadState* AfxGetThreadState();
void AfxSetCurrentThread(CWinThread* pThread);
void AfxSetApp(CWinApp* pApp);
void AfxSetInstanceHandle(HINSTANCE hInstance);

// Permanent window map (process-wide, locked).
CWnd* AfxLookupPermanent(HWND hWnd);
bool AfxAddPermanent(HWND hWnd, CWnd* pWnd);
void AfxRemovePermanent(HWND hWnd, CWnd* pWnd);

AfxTempMaps& AfxGetTempMaps();

// CBT hook around window creation: the first window created on this thread after
// AfxHookWindowCreate is attached to pWnd and subclassed before it gets any message.
void AfxHookWindowCreate(CWnd* pWnd);
// TRUE when the hooked window was attached.
BOOL AfxUnhookWindowCreate();

// Loads the common controls' window classes once per process.
void AfxInitCommonControls();

BOOL AfxPreTranslateMessage(MSG* pMsg);
