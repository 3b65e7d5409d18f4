#include "dshow/CAMThread.h"

CAMThread::CAMThread()
    : m_hEventSend(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_hEventComplete(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

CAMThread::~CAMThread() {
    Close();
}

bool CAMThread::Create() {
    CAutoLock lock(&m_WorkerLock);
    if (ThreadExists() || !m_hEventSend || !m_hEventComplete) return false;
    ::ResetEvent(m_hEventSend.Get());
    m_hThread.Reset(::CreateThread(nullptr, 0, InitialThreadProc, this, 0, nullptr));
    return m_hThread.IsValid();
}

DWORD WINAPI CAMThread::InitialThreadProc(LPVOID pv) {
    try {
        return static_cast<CAMThread*>(pv)->ThreadProc();
    } catch (...) {
        return static_cast<DWORD>(E_UNEXPECTED);
    }
}

DWORD CAMThread::CallWorker(DWORD dwParam) {
    CAutoLock lock(&m_AccessLock);
    if (!ThreadExists()) return static_cast<DWORD>(E_FAIL);
    m_dwParam = dwParam;
    ::SetEvent(m_hEventSend.Get());
    // A worker that ended without replying must not hang us.
    HANDLE waits[2] = {m_hEventComplete.Get(), m_hThread.Get()};
    if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) return static_cast<DWORD>(E_FAIL);
    return m_dwReturnVal;
}

void CAMThread::Close() {
    CAutoLock lock(&m_WorkerLock);
    if (!ThreadExists()) return;
    ::WaitForSingleObject(m_hThread.Get(), INFINITE);
    m_hThread.Reset();
}

DWORD CAMThread::GetRequest() {
    ::WaitForSingleObject(m_hEventSend.Get(), INFINITE);
    return m_dwParam;
}

bool CAMThread::CheckRequest(DWORD* pParam) {
    if (::WaitForSingleObject(m_hEventSend.Get(), 0) != WAIT_OBJECT_0) return false;
    if (pParam) *pParam = m_dwParam;
    return true;
}

void CAMThread::Reply(DWORD dw) {
    m_dwReturnVal = dw;
    // The command is done: clear it before waking the caller, who may send the next one.
    ::ResetEvent(m_hEventSend.Get());
    ::SetEvent(m_hEventComplete.Get());
}
