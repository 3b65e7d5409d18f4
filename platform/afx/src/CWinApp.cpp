// CWinApp: the application object and the application message box.
#include "afx/CWinApp.h"

#include "AfxState.h"
#include "afx/AfxGlobals.h"
#include "afx/CException.h"
#include "afx/CWnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

namespace {

HWND MessageBoxOwner() {
    CWnd* pMain = AfxGetMainWnd();
    HWND hOwner = (pMain && ::IsWindow(pMain->m_hWnd)) ? pMain->m_hWnd : ::GetActiveWindow();
    if (hOwner) hOwner = ::GetAncestor(hOwner, GA_ROOT);
    if (hOwner) hOwner = ::GetLastActivePopup(hOwner);
    return hOwner;
}

int ShowAppMessageBox(LPCWSTR lpszPrompt, UINT nType) {
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    return ::MessageBoxW(MessageBoxOwner(), lpszPrompt, AfxGetAppName(), nType);
}

}  // namespace

CWinApp::CWinApp(LPCWSTR lpszAppName)
    : m_pszAppName(nullptr), m_hInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL) {
    if (lpszAppName) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName.GetString();
    }
    // The application object is the thread object of the thread that builds it.
    m_bAutoDelete = FALSE;
    m_hThread = ::GetCurrentThread();
    m_nThreadID = ::GetCurrentThreadId();
    AfxSetApp(this);
    AfxSetCurrentThread(this);
}

CWinApp::~CWinApp() {
    if (AfxGetApp() == this) AfxSetApp(nullptr);
    if (AfxGetThread() == this) AfxSetCurrentThread(nullptr);
}

void CWinApp::SetDefaultAppName() {
    if (m_pszAppName) return;
    CString name;
    if (!name.LoadString(AfxGetResourceHandle(), AFX_IDS_APP_TITLE) || name.IsEmpty()) {
        wchar_t path[MAX_PATH] = {};
        ::GetModuleFileNameW(m_hInstance ? m_hInstance : ::GetModuleHandleW(nullptr), path, MAX_PATH);
        path[MAX_PATH - 1] = 0;
        name = path;
        name = name.Mid(name.ReverseFind(L'\\') + 1);
        int dot = name.ReverseFind(L'.');
        if (dot > 0) name = name.Left(dot);
    }
    m_strAppName = name;
    m_pszAppName = m_strAppName.GetString();
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return CWinThread::ExitInstance();
}

int CWinApp::Run() {
    return CWinThread::Run();
}

int CWinApp::DoMessageBox(LPCWSTR lpszPrompt, UINT nType, UINT) {
    return ShowAppMessageBox(lpszPrompt, nType);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}

HICON CWinApp::LoadIcon(LPCWSTR lpszResourceName) const {
    return ::LoadIconW(AfxGetResourceHandle(), lpszResourceName);
}

HICON CWinApp::LoadStandardIcon(LPCWSTR lpszIconName) const {
    return ::LoadIconW(nullptr, lpszIconName);
}

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT nIDHelp) {
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->DoMessageBox(lpszText, nType, nIDHelp) : ShowAppMessageBox(lpszText, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow) {
    AfxSetInstanceHandle(hInstance);
    AfxSetResourceHandle(hInstance);
    CWinApp* pApp = AfxGetApp();
    if (pApp) {
        pApp->m_hInstance = hInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
        pApp->SetDefaultAppName();
    }
    AfxInitCommonControls();
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    int nReturnCode = -1;
    // The entry point lets no exception out.
    try {
        CWinThread* pThread = AfxGetThread();
        CWinApp* pApp = AfxGetApp();
        if (!AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return -1;
        if (!pThread) return -1;
        if (pApp && !pApp->InitApplication()) return -1;
        if (!pThread->InitInstance()) {
            nReturnCode = pThread->ExitInstance();
        } else {
            nReturnCode = pThread->Run();
        }
    } catch (CException* e) {
        ::OutputDebugStringW(L"afx: exception left the application's start or loop\n");
        e->Delete();
        nReturnCode = -1;
    } catch (...) {
        ::OutputDebugStringW(L"afx: exception left the application's start or loop\n");
        nReturnCode = -1;
    }
    return nReturnCode;
}
