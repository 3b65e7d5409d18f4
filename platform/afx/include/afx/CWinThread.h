// CWinThread: a thread of the framework. The application object is the main thread's; each
// AfxBeginThread worker has one. Its message map receives the thread messages (posted with no
// window) that the thread's message loops take from the queue (ON_THREAD_MESSAGE,
// ON_REGISTERED_THREAD_MESSAGE); the modal loops of dialogs on the thread pass them on too.
//
// Threads: InitInstance, Run, PreTranslateMessage and the map handlers run on the object's
// own thread; PostThreadMessage, ResumeThread and the priority calls on any thread.
#pragma once
#include "CCmdTarget.h"

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    DWORD ResumeThread();
    DWORD SuspendThread();
    BOOL SetThreadPriority(int nPriority);
    int GetThreadPriority();
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    operator HANDLE() const { return m_hThread; }

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd();
    // Deletes the object when m_bAutoDelete is set.
    virtual void Delete();

    // Looks the thread message up in the map chain and calls its handler; TRUE when one did.
    BOOL DispatchThreadMessageEx(MSG* pMsg);

    CWnd* m_pMainWnd;
    CWnd* m_pActiveWnd;
    BOOL m_bAutoDelete;
    HANDLE m_hThread;
    DWORD m_nThreadID;
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;

protected:
    BOOL m_bOwnsHandle;

    DECLARE_MESSAGE_MAP()

private:
    static unsigned __stdcall ThreadEntry(void* pParam);
};
