// CDataExchange and DDX_Control: dialog data exchange. UpdateData(FALSE) (OnInitDialog does
// it) calls DoDataExchange, where DDX_Control(pDX, id, member) attaches each control of the
// template to its member object by subclassing it, once.
#pragma once
#include "AfxDefs.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control's window; NULL when the dialog has no such control.
    HWND PrepareCtrl(int nIDC);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl;
};

// Attaches rControl to control nIDC unless it is attached already. A missing control, or one
// that cannot be subclassed, leaves rControl unattached (and is traced to the debugger).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
