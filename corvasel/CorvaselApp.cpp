// The application object and the process-wide objects, defined here in the one order in which
// they must be built (and, in reverse, destroyed): the application object first, the trace log
// file after the still-capture holder, the language strings last.
#include "CorvaselApp.h"

#include "AppGlobals.h"
#include "CSampleGrabberCB.h"
#include "CorvaselDlg.h"
#include "LangText.h"
#include "TraceLog.h"

CCorvaselApp theApp;
CString g_strImageDir;
CString g_strVideoDir;
std::vector<CString> g_VectorImageNames;
CImageList g_ImageList;
CSampleGrabberCB cb;   // trivially destructible: it registers no destructor
CLogFile g_LogFile(g_szTraceLogName, 1, 3);
CString g_strLangFile;
CString g_strLangCode;
CString g_strLangSection;
// The plain globals, zero before any object is built, are in AppGlobals.cpp.

CCorvaselApp::CCorvaselApp() : CSingleInstanceApp(CORVASEL_INSTANCE_NAME) {}

BOOL CCorvaselApp::InitInstance() {
    // A later instance has already handed over its command line.
    if (!IsFirstInstance()) return FALSE;
    AfxEnableControlContainer();
    CCorvaselDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}

BEGIN_MESSAGE_MAP(CCorvaselApp, CWinApp)
END_MESSAGE_MAP()
