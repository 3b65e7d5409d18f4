// CDataExchange and DDX_Control.
#include "afx/CDataExchange.h"

#include <cwchar>

#include "afx/CWnd.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(nullptr) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    m_hWndLastControl = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    return m_hWndLastControl;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd) return;   // attached by an earlier exchange
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    wchar_t line[96];
    if (!hWndCtrl) {
        _snwprintf(line, 96, L"afx: DDX_Control: no control %d in the dialog\n", nIDC);
        line[95] = 0;
        ::OutputDebugStringW(line);
        return;
    }
    if (!rControl.SubclassWindow(hWndCtrl)) {
        _snwprintf(line, 96, L"afx: DDX_Control: control %d cannot be attached\n", nIDC);
        line[95] = 0;
        ::OutputDebugStringW(line);
    }
}
