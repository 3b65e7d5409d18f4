// CWinThread: thread start, the message loop, and thread-message dispatch.
#include "afx/CWinThread.h"

#include <process.h>

#include "AfxState.h"
#include "afx/AfxGlobals.h"
#include "afx/CException.h"
#include "afx/CWinApp.h"
#include "afx/CWnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::CWinThread()
    : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(TRUE), m_hThread(nullptr), m_nThreadID(0),
      m_pfnThreadProc(nullptr), m_pThreadParams(nullptr), m_bOwnsHandle(FALSE) {}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread() {
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

CWinThread::~CWinThread() {
    if (m_hThread && m_bOwnsHandle) ::CloseHandle(m_hThread);
    if (AfxGetThreadState()->pCurrentThread == this) AfxSetCurrentThread(nullptr);
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    unsigned id = 0;
    // _beginthreadex, not CreateThread: the thread uses the C runtime.
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, &CWinThread::ThreadEntry, this,
                                 dwCreateFlags | CREATE_SUSPENDED, &id);
    if (h == 0) return FALSE;
    m_hThread = reinterpret_cast<HANDLE>(h);
    m_bOwnsHandle = TRUE;
    m_nThreadID = id;
    if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
    return TRUE;
}

unsigned __stdcall CWinThread::ThreadEntry(void* pParam) {
    CWinThread* pThread = static_cast<CWinThread*>(pParam);
    AfxSetCurrentThread(pThread);
    unsigned result = 0;
    // No exception leaves the thread start.
    try {
        if (pThread->m_pfnThreadProc) {
            result = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        } else if (pThread->InitInstance()) {
            result = static_cast<unsigned>(pThread->Run());
        } else {
            result = static_cast<unsigned>(pThread->ExitInstance());
        }
    } catch (CException* e) {
        ::OutputDebugStringW(L"afx: exception left a thread function\n");
        e->Delete();
        result = static_cast<unsigned>(-1);
    } catch (...) {
        ::OutputDebugStringW(L"afx: exception left a thread function\n");
        result = static_cast<unsigned>(-1);
    }
    AfxDeleteTempMaps();
    AfxSetCurrentThread(nullptr);
    pThread->Delete();
    return result;
}

DWORD CWinThread::ResumeThread() {
    return ::ResumeThread(m_hThread);
}

DWORD CWinThread::SuspendThread() {
    return ::SuspendThread(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int nPriority) {
    return ::SetThreadPriority(m_hThread, nPriority);
}

int CWinThread::GetThreadPriority() {
    return ::GetThreadPriority(m_hThread);
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam);
}

BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::ExitInstance() {
    return static_cast<int>(AfxGetCurrentMessage()->wParam);
}

int CWinThread::Run() {
    MSG peek;
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        while (bIdle && !::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) bIdle = FALSE;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&AfxGetThreadState()->msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage() {
    MSG& msg = AfxGetThreadState()->msgCur;
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) return FALSE;
    if (!PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (!pMsg->hwnd && DispatchThreadMessageEx(pMsg)) return TRUE;
    CWnd* pMainWnd = GetMainWnd();
    return CWnd::WalkPreTranslateTree(pMainWnd ? pMainWnd->m_hWnd : nullptr, pMsg);
}

BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount == 0 && AfxGetThreadState()->nWndProcDepth == 0) AfxDeleteTempMaps();
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    // Timer ticks and paint requests come often and change nothing worth an idle pass.
    return pMsg->message != WM_TIMER && pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* WM_SYSTIMER */;
}

CWnd* CWinThread::GetMainWnd() {
    if (m_pMainWnd) return m_pMainWnd;
    CWinThread* pApp = AfxGetApp();
    return (pApp && pApp != this) ? pApp->m_pMainWnd : nullptr;
}

void CWinThread::Delete() {
    if (m_bAutoDelete) delete this;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(AfxEntryThread, AfxEntryRegisteredThread, pMsg->message);
    if (!e) return FALSE;
    CallEntry(e, pMsg->message, pMsg->wParam, pMsg->lParam);
    return TRUE;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        pThread->Delete();
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
    return pThread;
}
