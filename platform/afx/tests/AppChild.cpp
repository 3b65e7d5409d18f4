// Child program of the framework tests: a GUI program whose application object is built like
// the capture application's (a map chain that names CWinApp's map directly past a class whose
// map handles a registered thread message). The mode on its command line picks what
// InitInstance does; what happened is reported through the debugger and the exit code.
#include <afx/Afx.h>

#include <cwchar>

#include "ScriptedDialog.h"

namespace {

UINT g_uChildMsg = 0;

void Report(const wchar_t* format, ...) {
    wchar_t line[256];
    va_list args;
    va_start(args, format);
    _vsnwprintf(line, 256, format, args);
    va_end(args);
    line[255] = 0;
    ::OutputDebugStringW(line);
}

class CChildSingleApp : public CWinApp {
public:
    CChildSingleApp() { g_uChildMsg = ::RegisterWindowMessageW(L"AfxTest.ChildInstanceMessage"); }
    int m_nHits = 0;

protected:
    void OnInstanceMessage(WPARAM, LPARAM) {
        ++m_nHits;
        ::PostQuitMessage(7);
    }
    void OnMarker(WPARAM, LPARAM) { ::ExitProcess(99); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CChildSingleApp, CWinApp)
    ON_REGISTERED_THREAD_MESSAGE(g_uChildMsg, OnInstanceMessage)
    ON_THREAD_MESSAGE(WM_APP + 5, OnMarker)
END_MESSAGE_MAP()

class CChildApp : public CChildSingleApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override {
        Report(L"ExitInstance hits=%d", m_nHits);
        return CChildSingleApp::ExitInstance();
    }

protected:
    DECLARE_MESSAGE_MAP()
};

// The flow of the capture application: a chain straight to CWinApp's map, so the
// registered message handled by CChildSingleApp's map is dropped here; only "run" mode, which
// uses the base class's loop through a base-class object, would see it.
BEGIN_MESSAGE_MAP(CChildApp, CWinApp)
END_MESSAGE_MAP()

BOOL CChildApp::InitInstance() {
    const CString mode(m_lpCmdLine);
    if (mode == L"initfalse") {
        // Never dispatched: returning FALSE skips the message loop.
        ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP + 5, 0, 0);
        return FALSE;
    }
    if (mode == L"run") {
        ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP + 6, 0, 0);   // no entry: ignored
        ::PostQuitMessage(3);
        return TRUE;
    }
    if (mode == L"appname") {
        Report(L"AppName=%s", AfxGetAppName());
        return FALSE;
    }
    if (mode == L"dialog") {
        AfxEnableControlContainer();
        ScriptedDialog* pDlg = new ScriptedDialog;
        m_pMainWnd = pDlg;
        pDlg->onInit = [](ScriptedDialog& d) {
            ::PostThreadMessageW(::GetCurrentThreadId(), g_uChildMsg, 1, 2);
            d.PostMessage(WM_APP);
        };
        pDlg->onApp = [](ScriptedDialog& d, WPARAM, LPARAM) { d.EndDialog(IDOK); };
        INT_PTR result = pDlg->DoModal();
        delete pDlg;
        MSG quit;
        const bool quitPosted = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
        Report(L"DoModal=%d quitPosted=%d", static_cast<int>(result), quitPosted ? 1 : 0);
        return FALSE;
    }
    return FALSE;
}

CChildApp theApp;

}  // namespace
