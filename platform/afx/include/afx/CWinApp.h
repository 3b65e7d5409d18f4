// CWinApp: the application object, one per process, constructed as a global before the entry
// point runs. Its constructor makes it the main thread's thread object; AfxWinMain then calls
// InitInstance, and either Run (TRUE) or ExitInstance at once (FALSE).
//
// Threads: built and used on the main thread; AfxGetApp may be read from any thread.
#pragma once
#include "CString.h"
#include "CWinThread.h"

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // A NULL name is replaced by the AFX_IDS_APP_TITLE string or the executable's name.
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    virtual int DoMessageBox(LPCWSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCWSTR lpszResourceName) const;
    HICON LoadStandardIcon(LPCWSTR lpszIconName) const;

    // Fills m_pszAppName when the constructor was given none.
    void SetDefaultAppName();

    LPCWSTR m_pszAppName;
    HINSTANCE m_hInstance;
    LPWSTR m_lpCmdLine;
    int m_nCmdShow;

protected:
    CString m_strAppName;

    DECLARE_MESSAGE_MAP()
};
