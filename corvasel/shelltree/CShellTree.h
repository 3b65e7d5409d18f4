// CShellTree: a tree-view control showing the folders of the shell's name space (the desktop
// and what lies below it, or one special folder) with the system's small icons. A folder's
// children are filled when it is first opened and sorted as the shell sorts them; a right
// click offers the shell's context menu; the selected folder's file-system path can be read;
// OpenPath opens the tree down to a folder.
//
// Each item carries a ShellTreeItem record (its folder, its ID relative to that folder and its
// full ID), made with the shell allocator. The tree has no message map of its own: its owner
// passes it the notifications with the owner's notification arguments:
//   TVN_ITEMEXPANDING -> OnItemExpanding    TVN_DELETEITEM -> FreeItemData
//   TVN_SELCHANGED    -> OnItemSelected     NM_RCLICK      -> ShowContextMenuAtCursor
//
// Threads: the thread that owns the window, with COM initialised, calls everything.
#pragma once
#include <afx/Afx.h>
#include <shlobj.h>
#include <wrl/client.h>

#include "CShellPidl.h"

// The record of one tree item (item data).
struct ShellTreeItem {
    Microsoft::WRL::ComPtr<IShellFolder> pFolder;  // the folder that contains the item
    UniquePidl pidlRelative;                       // the item's ID in pFolder
    UniquePidl pidlAbsolute;                       // its full ID from the desktop
};

class CShellTree : public CTreeCtrl, public CShellPidl {
public:
    CShellTree() = default;
    ~CShellTree() override;

    // The system image list of small icons becomes the tree's normal image list.
    void AttachSystemImageList();
    // The desktop's folders at the root; the first is opened and selected.
    void FillFromDesktop();
    // The special folder's folders at the root; a special folder that cannot be had gives
    // the desktop's.
    void FillFromSpecialFolder(int nFolder);
    // The folders of pFolder under hParent (pidlFolder: the folder's full ID, NULL for the
    // desktop), unsorted.
    void AddFolderChildren(IShellFolder* pFolder, LPCITEMIDLIST pidlFolder, HTREEITEM hParent);
    void SetItemIcons(LPCITEMIDLIST pidlAbsolute, TVITEMW* pItem);
    // Sort callback (TVM_SORTCHILDRENCB): the shell's order of two items of one folder.
    static int CALLBACK CompareSiblings(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    void OnItemExpanding(NMTREEVIEW* pNMTreeView, LRESULT* pResult);
    void FreeItemData(NMTREEVIEW* pNMTreeView);
    void ShowContextMenuAtCursor(NMHDR* pNMHDR, LRESULT* pResult);
    // Fills the new item's children (so that OpenPath can walk on) and gives the selected
    // folder's path as SelectedFolderPath does.
    BOOL OnItemSelected(NMTREEVIEW* pNMTreeView, LRESULT* pResult, CString& strPath);
    // The file-system path of the selected folder; FALSE for a virtual folder, for no
    // selection, and for a folder that no longer exists.
    BOOL SelectedFolderPath(CString& strPath);
    IShellFolder* ItemFolder(HTREEITEM hItem) const;
    LPITEMIDLIST ItemAbsolutePidl(HTREEITEM hItem) const;
    // Looks from hFirst through its siblings for the drive ("C:", nKind 0) or the folder name
    // (nKind 1), case-insensitively; the match is made visible and selected.
    BOOL FindSibling(HTREEITEM hFirst, CString strName, int nKind);
    // Opens the tree down to an existing folder: its drive among the drives of the tree's
    // My Computer, then each folder name below it, stopping at the first that is not found.
    void OpenPath(CString strPath);

private:
    ShellTreeItem* ItemRecord(HTREEITEM hItem) const;
    BOOL ItemPath(HTREEITEM hItem, CString& strPath) const;
    // Binds the item's folder and adds its sorted children (a folder without any loses its
    // expand button).
    void FillChildren(HTREEITEM hItem);
    // FillChildren once per item (TVIS_EXPANDEDONCE marks it).
    void FillChildrenOnce(HTREEITEM hItem);
    void SortChildren(HTREEITEM hParent);
    // The first drive item: the children of the root item that is My Computer, or the root
    // level itself when the tree was filled from My Computer; else the first root item's
    // children.
    HTREEITEM DriveLevel();
    // Fills the root level from the folder, then opens and selects the first item.
    void FillRoot(IShellFolder* pFolder, LPCITEMIDLIST pidlFolder);
    // Frees every record and clears the items' data (before the items go without notices).
    void FreeAllItemData(HTREEITEM hFirst);
    static void DeleteRecord(ShellTreeItem* pRecord);
};
