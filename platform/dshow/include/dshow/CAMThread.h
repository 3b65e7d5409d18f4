// CAMThread: a worker thread that takes one command at a time from its owner. CallWorker sends
// a command and waits for the worker's Reply; the worker blocks in GetRequest or polls with
// CheckRequest between units of work (the command stays pending until it replies).
//
// Threads: CallWorker from any thread (serialised); GetRequest, CheckRequest and Reply only
// from the worker. ThreadProc runs on the worker; no exception leaves it.
#pragma once
#include <windows.h>

#include <win/UniqueHandle.h>

#include "dshow/CCritSec.h"

class CAMThread {
public:
    CAMThread();
    virtual ~CAMThread();
    CAMThread(const CAMThread&) = delete;
    CAMThread& operator=(const CAMThread&) = delete;

    // Starts the worker; false when it runs already or cannot be started.
    bool Create();
    // Sends dwParam and waits for the worker's reply, which it returns.
    DWORD CallWorker(DWORD dwParam);
    // Waits for the worker to end (after it was told to), then forgets it.
    void Close();
    bool ThreadExists() const { return m_hThread.IsValid(); }

    // Worker side.
    DWORD GetRequest();
    bool CheckRequest(DWORD* pParam);
    void Reply(DWORD dw);
    // The event that is set while a command is pending (for waits of the worker's own).
    HANDLE RequestEvent() const { return m_hEventSend.Get(); }

protected:
    virtual DWORD ThreadProc() = 0;

private:
    static DWORD WINAPI InitialThreadProc(LPVOID pv);

    CCritSec m_AccessLock;  // one CallWorker at a time
    CCritSec m_WorkerLock;  // Create and Close
    win::UniqueHandle m_hThread;
    win::UniqueHandle m_hEventSend;      // manual reset: a command is pending
    win::UniqueHandle m_hEventComplete;  // auto reset: the worker replied
    DWORD m_dwParam = 0;
    DWORD m_dwReturnVal = 0;
};
