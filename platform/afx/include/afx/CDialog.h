// CDialog: a dialog box from a dialog template resource. DoModal creates it (its parent,
// or else the main window, disabled meanwhile), runs the modal loop until EndDialog, hides
// it, and then destroys it through the virtual DestroyWindow; its result is EndDialog's value
// (-1 when the dialog cannot be created). The modal loop passes every message through the
// thread's PreTranslateMessage chain: thread messages to the thread object's map, then each
// attached window from the message's target up to the dialog; CDialog::PreTranslateMessage
// gives keyboard and mouse input to IsDialogMessage (Tab moves the focus, Esc sends IDCANCEL,
// Enter the default button's command or IDOK). IDOK runs OnOK (UpdateData, EndDialog(IDOK)),
// IDCANCEL OnCancel (EndDialog(IDCANCEL)); the dialog manager turns WM_CLOSE into IDCANCEL.
// WM_INITDIALOG runs OnInitDialog, whose base runs DoDataExchange (DDX_Control attaches the
// controls) and returns TRUE.
//
// Threads: a dialog lives on the thread that creates it.
#pragma once
#include "CWnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // Modeless: creates the dialog and returns; the caller destroys it.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr, HINSTANCE hInst = nullptr);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;

    LPCWSTR m_lpszTemplateName;
    CWnd* m_pParentWnd;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, HWND hWndParent, HINSTANCE hInst);

    DECLARE_MESSAGE_MAP()

private:
    LPCDLGTEMPLATE LoadTemplate(HINSTANCE* phInst) const;
    HWND OwnerForModal() const;
};
