// FolderDialog: the resources' "Image Directory" dialog (133) as any host would use it for
// the shell folder tree: the tree attached to control 1017 and the tree's notifications passed
// to it; the selected folder's path (OnItemSelected) shown in static 1018. Modeless, on the
// test's thread.
#pragma once
#include <afx/Afx.h>

#include "CShellTree.h"

class FolderDialog : public CDialog {
public:
    FolderDialog();
    BOOL Open();

    CShellTree tree;
    int menusAsked = 0;      // right clicks passed to the tree
    BOOL lastSelected = FALSE;  // OnItemSelected's answer for the last selection

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
