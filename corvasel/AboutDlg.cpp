#include "AboutDlg.h"

#include "TraceScope.h"
#include "resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {
    const TraceScope trace("CAboutDlg::CAboutDlg");
}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()
