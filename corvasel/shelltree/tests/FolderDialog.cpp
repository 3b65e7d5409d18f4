#include "FolderDialog.h"

#include "resource.h"

FolderDialog::FolderDialog() : CDialog(IDD_IMAGE_DIRECTORY) {}

BOOL FolderDialog::Open() {
    return Create(IDD_IMAGE_DIRECTORY);
}

void FolderDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_FOLDER_TREE, tree);
}

BEGIN_MESSAGE_MAP(FolderDialog, CDialog)
    ON_NOTIFY(TVN_ITEMEXPANDINGW, IDC_FOLDER_TREE, OnItemExpanding)
    ON_NOTIFY(TVN_DELETEITEMW, IDC_FOLDER_TREE, OnDeleteItem)
    ON_NOTIFY(TVN_SELCHANGEDW, IDC_FOLDER_TREE, OnSelChanged)
    ON_NOTIFY(NM_RCLICK, IDC_FOLDER_TREE, OnRightClick)
END_MESSAGE_MAP()

void FolderDialog::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult) {
    tree.OnItemExpanding(reinterpret_cast<NMTREEVIEW*>(pNMHDR), pResult);
}

void FolderDialog::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult) {
    tree.FreeItemData(reinterpret_cast<NMTREEVIEW*>(pNMHDR));
    *pResult = 0;
}

void FolderDialog::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    CString strPath;
    lastSelected = tree.OnItemSelected(reinterpret_cast<NMTREEVIEW*>(pNMHDR), pResult, strPath);
    ::SetDlgItemTextW(m_hWnd, IDC_FOLDER_PATH, strPath.GetString());
}

void FolderDialog::OnRightClick(NMHDR* pNMHDR, LRESULT* pResult) {
    ++menusAsked;
    tree.ShowContextMenuAtCursor(pNMHDR, pResult);
}
