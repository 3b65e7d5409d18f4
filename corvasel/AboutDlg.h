// CAboutDlg: the about box (template 100), shown modally by the main dialog's system command
// 0x0010.
//
// Threads: the user-interface thread.
#pragma once
#include <afx/Afx.h>

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    DECLARE_MESSAGE_MAP()
};
