#include "SingleInstanceApp.h"

#include "AppGlobals.h"
#include "TraceScope.h"

SingleInstanceApp& SingleInstanceApp::Create(LPCWSTR lpszName, UINT* pMsg) {
    *pMsg = ::RegisterWindowMessageW(lpszName);
    m_hMapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBlockSize, lpszName);
    // Read at once: a block that already existed answers ERROR_ALREADY_EXISTS, a failure its own
    // error; either makes this process a later instance.
    m_bFirstInstance = (::GetLastError() == 0);
    if (m_hMapping) m_pView = static_cast<BYTE*>(::MapViewOfFile(m_hMapping, FILE_MAP_WRITE, 0, 0, 0));
    if (!m_pView) return *this;

    DWORD* pThreadId = reinterpret_cast<DWORD*>(m_pView);
    if (m_bFirstInstance) {
        *pThreadId = ::GetCurrentThreadId();
        GetSharedCommandLine()[0] = L'\0';
    } else {
        ::lstrcpynW(GetSharedCommandLine(), ::GetCommandLineW(), kCommandLineUnits);
        ::PostThreadMessageW(*pThreadId, *pMsg, 0, 0);
    }
    return *this;
}

void SingleInstanceApp::Close() {
    if (m_pView) ::UnmapViewOfFile(m_pView);
    m_pView = nullptr;
    if (m_hMapping) ::CloseHandle(m_hMapping);
    m_hMapping = nullptr;
}

LPWSTR SingleInstanceApp::GetSharedCommandLine() const {
    return m_pView ? reinterpret_cast<LPWSTR>(m_pView + sizeof(DWORD)) : nullptr;
}

CSingleInstanceApp::CSingleInstanceApp(LPCWSTR lpszName) : CWinApp(nullptr) {
    Create(lpszName, &g_uInstanceMsg);
}

CSingleInstanceApp::~CSingleInstanceApp() {
    Close();
}

void CSingleInstanceApp::OnAnotherInstance(WPARAM, LPARAM) {}

void CSingleInstanceApp::OnInstanceMessage(WPARAM wParam, LPARAM lParam) {
    const TraceScope trace("CSingleInstanceApp::OnInstanceMessage");
    OnAnotherInstance(wParam, lParam);
}

BEGIN_MESSAGE_MAP(CSingleInstanceApp, CWinApp)
    ON_REGISTERED_THREAD_MESSAGE(g_uInstanceMsg, OnInstanceMessage)
END_MESSAGE_MAP()
