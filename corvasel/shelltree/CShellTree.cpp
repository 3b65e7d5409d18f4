#include "CShellTree.h"

#include <new>

#include "CFileName.h"
#include "TraceScope.h"

using Microsoft::WRL::ComPtr;

namespace {

const int kNameChars = 260;

// A new record in shell-allocator memory, or NULL.
ShellTreeItem* NewRecord(IMalloc* pMalloc) {
    void* p = pMalloc->Alloc(sizeof(ShellTreeItem));
    return p ? new (p) ShellTreeItem() : nullptr;
}

}  // namespace

CShellTree::~CShellTree() {
    // The owner may no longer pass deletion notices once the object goes.
    if (m_hWnd && ::IsWindow(m_hWnd)) FreeAllItemData(GetRootItem());
}

void CShellTree::DeleteRecord(ShellTreeItem* pRecord) {
    if (!pRecord) return;
    pRecord->~ShellTreeItem();
    ComPtr<IMalloc> malloc;
    if (SUCCEEDED(::SHGetMalloc(&malloc))) malloc->Free(pRecord);
}

void CShellTree::FreeAllItemData(HTREEITEM hFirst) {
    for (HTREEITEM h = hFirst; h; h = GetNextSiblingItem(h)) {
        FreeAllItemData(GetChildItem(h));
        DeleteRecord(ItemRecord(h));
        SetItemData(h, 0);
    }
}

ShellTreeItem* CShellTree::ItemRecord(HTREEITEM hItem) const {
    return hItem ? reinterpret_cast<ShellTreeItem*>(GetItemData(hItem)) : nullptr;
}

IShellFolder* CShellTree::ItemFolder(HTREEITEM hItem) const {
    ShellTreeItem* pRecord = ItemRecord(hItem);
    return pRecord ? pRecord->pFolder.Get() : nullptr;
}

LPITEMIDLIST CShellTree::ItemAbsolutePidl(HTREEITEM hItem) const {
    ShellTreeItem* pRecord = ItemRecord(hItem);
    return pRecord ? pRecord->pidlAbsolute.get() : nullptr;
}

void CShellTree::AttachSystemImageList() {
    TraceScope trace("CShellTree::AttachSystemImageList");
    SHFILEINFOW info = {};
    const HIMAGELIST hImages = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (hImages) SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(hImages));
}

void CShellTree::SetItemIcons(LPCITEMIDLIST pidlAbsolute, TVITEMW* pItem) {
    TraceScope trace("CShellTree::SetItemIcons");
    const UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
    pItem->iImage = ItemIconIndex(pidlAbsolute, flags);
    pItem->iSelectedImage = ItemIconIndex(pidlAbsolute, flags | SHGFI_OPENICON);
}

void CShellTree::AddFolderChildren(IShellFolder* pFolder, LPCITEMIDLIST pidlFolder, HTREEITEM hParent) {
    TraceScope trace("CShellTree::AddFolderChildren");
    ComPtr<IMalloc> malloc;
    if (!pFolder || FAILED(::SHGetMalloc(&malloc))) return;
    ComPtr<IEnumIDList> items;
    // S_FALSE: nothing to enumerate (no enumerator is handed out).
    if (pFolder->EnumObjects(::GetParent(m_hWnd), SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, &items) != S_OK || !items)
        return;

    HTREEITEM hPrevious = TVI_LAST;
    for (;;) {
        LPITEMIDLIST pidlNext = nullptr;
        ULONG fetched = 0;
        if (items->Next(1, &pidlNext, &fetched) != S_OK || !pidlNext) break;
        UniquePidl pidlItem(pidlNext);

        LPCITEMIDLIST pidlConst = pidlItem.get();
        ULONG attributes = SFGAO_HASSUBFOLDER | SFGAO_FOLDER;
        if (FAILED(pFolder->GetAttributesOf(1, &pidlConst, &attributes)) || !(attributes & SFGAO_FOLDER)) continue;

        ShellTreeItem* pRecord = NewRecord(malloc.Get());
        if (!pRecord) break;
        wchar_t szName[kNameChars];
        if (!ItemDisplayName(pFolder, pidlItem.get(), SHGDN_NORMAL, szName)) {
            DeleteRecord(pRecord);
            break;
        }
        pRecord->pFolder = pFolder;
        pRecord->pidlRelative.reset(CopyFirstItemId(malloc.Get(), pidlItem.get()));
        pRecord->pidlAbsolute.reset(JoinPidls(pidlFolder, pidlItem.get()));
        if (!pRecord->pidlRelative || !pRecord->pidlAbsolute) {
            DeleteRecord(pRecord);
            break;
        }

        TVINSERTSTRUCTW insert = {};
        insert.hParent = hParent;
        insert.hInsertAfter = hPrevious;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = szName;
        SetItemIcons(pRecord->pidlAbsolute.get(), &insert.item);
        insert.item.lParam = reinterpret_cast<LPARAM>(pRecord);
        // A folder with folders below shows its expand button before its children are known.
        if (attributes & SFGAO_HASSUBFOLDER) {
            insert.item.mask |= TVIF_CHILDREN;
            insert.item.cChildren = 1;
        }
        HTREEITEM hItem = InsertItem(&insert);
        if (!hItem) {
            DeleteRecord(pRecord);
            continue;
        }
        hPrevious = hItem;
    }
}

int CALLBACK CShellTree::CompareSiblings(LPARAM lParam1, LPARAM lParam2, LPARAM) {
    const ShellTreeItem* pFirst = reinterpret_cast<const ShellTreeItem*>(lParam1);
    const ShellTreeItem* pSecond = reinterpret_cast<const ShellTreeItem*>(lParam2);
    if (!pFirst || !pSecond || !pFirst->pFolder) return 0;
    const HRESULT hr = pFirst->pFolder->CompareIDs(0, pFirst->pidlRelative.get(), pSecond->pidlRelative.get());
    if (FAILED(hr)) return 0;
    return static_cast<short>(HRESULT_CODE(hr));
}

void CShellTree::SortChildren(HTREEITEM hParent) {
    TVSORTCB sort = {};
    sort.hParent = hParent;
    sort.lpfnCompare = CompareSiblings;
    SortChildrenCB(&sort);
}

void CShellTree::FillRoot(IShellFolder* pFolder, LPCITEMIDLIST pidlFolder) {
    AddFolderChildren(pFolder, pidlFolder, TVI_ROOT);
    SortChildren(TVI_ROOT);
    HTREEITEM hFirst = GetRootItem();
    if (hFirst) {
        Expand(hFirst, TVE_EXPAND);
        Select(hFirst, TVGN_CARET);
    }
}

void CShellTree::FillFromDesktop() {
    TraceScope trace("CShellTree::FillFromDesktop");
    DeleteAllItems();
    ComPtr<IShellFolder> desktop;
    if (FAILED(::SHGetDesktopFolder(&desktop))) return;
    FillRoot(desktop.Get(), nullptr);
}

void CShellTree::FillFromSpecialFolder(int nFolder) {
    TraceScope trace("CShellTree::FillFromSpecialFolder");
    DeleteAllItems();
    ComPtr<IShellFolder> desktop;
    if (FAILED(::SHGetDesktopFolder(&desktop))) return;
    LPITEMIDLIST pidlSpecial = nullptr;
    ComPtr<IShellFolder> special;
    if (SUCCEEDED(::SHGetSpecialFolderLocation(m_hWnd, nFolder, &pidlSpecial)) && pidlSpecial) {
        UniquePidl pidl(pidlSpecial);
        if (SUCCEEDED(desktop->BindToObject(pidl.get(), nullptr, IID_IShellFolder,
                                            reinterpret_cast<void**>(special.GetAddressOf()))) &&
            special) {
            FillRoot(special.Get(), pidl.get());
            return;
        }
    }
    TraceLog("CShellTree::FillFromSpecialFolder[WARNNING] folder 0x%x not found: the desktop", nFolder);
    FillRoot(desktop.Get(), nullptr);
}

void CShellTree::FillChildren(HTREEITEM hItem) {
    ShellTreeItem* pRecord = ItemRecord(hItem);
    if (!pRecord || !pRecord->pFolder) return;
    ComPtr<IShellFolder> folder;
    if (SUCCEEDED(pRecord->pFolder->BindToObject(pRecord->pidlRelative.get(), nullptr, IID_IShellFolder,
                                                 reinterpret_cast<void**>(folder.GetAddressOf()))) &&
        folder) {
        AddFolderChildren(folder.Get(), pRecord->pidlAbsolute.get(), hItem);
        SortChildren(hItem);
    }
    if (!GetChildItem(hItem)) {
        TVITEMW item = {};
        item.mask = TVIF_CHILDREN;
        item.hItem = hItem;
        item.cChildren = 0;
        SetItem(&item);
    }
}

void CShellTree::FillChildrenOnce(HTREEITEM hItem) {
    if (!hItem || (GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE)) return;
    FillChildren(hItem);
    SetItemState(hItem, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
}

void CShellTree::OnItemExpanding(NMTREEVIEW* pNMTreeView, LRESULT* pResult) {
    TraceScope trace("CShellTree::OnItemExpanding");
    if (pResult) *pResult = 0;
    if (!pNMTreeView) return;
    HTREEITEM hItem = pNMTreeView->itemNew.hItem;
    if (!hItem || (GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE)) return;
    FillChildren(hItem);
}

void CShellTree::FreeItemData(NMTREEVIEW* pNMTreeView) {
    TraceScope trace("CShellTree::FreeItemData");
    if (!pNMTreeView) return;
    DeleteRecord(reinterpret_cast<ShellTreeItem*>(pNMTreeView->itemOld.lParam));
}

void CShellTree::ShowContextMenuAtCursor(NMHDR*, LRESULT* pResult) {
    TraceScope trace("CShellTree::ShowContextMenuAtCursor");
    if (pResult) *pResult = 0;
    POINT ptScreen = {};
    if (!::GetCursorPos(&ptScreen)) return;
    CPoint ptClient(ptScreen);
    ScreenToClient(&ptClient);
    UINT flags = 0;
    HTREEITEM hItem = HitTest(ptClient, &flags);
    if (!hItem) return;
    Select(hItem, TVGN_CARET);
    ShellTreeItem* pRecord = ItemRecord(hItem);
    if (pRecord && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)))
        ShowItemMenu(::GetParent(m_hWnd), pRecord->pFolder.Get(), pRecord->pidlRelative.get(), ptScreen);
}

BOOL CShellTree::ItemPath(HTREEITEM hItem, CString& strPath) const {
    ShellTreeItem* pRecord = ItemRecord(hItem);
    if (!pRecord || !pRecord->pFolder) return FALSE;
    LPCITEMIDLIST pidl = pRecord->pidlRelative.get();
    ULONG attributes = SFGAO_FILESYSTEM;
    if (FAILED(pRecord->pFolder->GetAttributesOf(1, &pidl, &attributes)) || !(attributes & SFGAO_FILESYSTEM))
        return FALSE;
    wchar_t szPath[MAX_PATH];
    if (!::SHGetPathFromIDListW(pRecord->pidlAbsolute.get(), szPath)) return FALSE;
    // A folder deleted while the tree shows it has no path any more.
    const DWORD fileAttributes = ::GetFileAttributesW(szPath);
    if (fileAttributes == INVALID_FILE_ATTRIBUTES || !(fileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    strPath = szPath;
    return TRUE;
}

BOOL CShellTree::SelectedFolderPath(CString& strPath) {
    TraceScope trace("CShellTree::SelectedFolderPath");
    return ItemPath(GetSelectedItem(), strPath);
}

BOOL CShellTree::OnItemSelected(NMTREEVIEW* pNMTreeView, LRESULT* pResult, CString& strPath) {
    TraceScope trace("CShellTree::OnItemSelected");
    if (pResult) *pResult = 0;
    HTREEITEM hSelected = GetSelectedItem();
    if (!hSelected) return FALSE;
    HTREEITEM hNew = pNMTreeView ? pNMTreeView->itemNew.hItem : nullptr;
    if (hNew) {
        TVITEMW item = {};
        item.mask = TVIF_CHILDREN;
        item.hItem = hNew;
        if (GetItem(&item) && item.cChildren == 1) FillChildrenOnce(hNew);
    }
    return ItemPath(hSelected, strPath);
}

BOOL CShellTree::FindSibling(HTREEITEM hFirst, CString strName, int nKind) {
    TraceScope trace("CShellTree::FindSibling");
    strName.MakeUpper();
    for (HTREEITEM h = hFirst; h; h = GetNextSiblingItem(h)) {
        CString strPath;
        if (!ItemPath(h, strPath)) continue;
        CString strCandidate;
        if (nKind == 0)
            strCandidate = (strPath.GetLength() >= 2 && strPath[1] == L':') ? strPath.Left(2) : CString();
        else
            strCandidate = GetItemText(h);
        strCandidate.MakeUpper();
        if (!strCandidate.IsEmpty() && strCandidate == strName) {
            EnsureVisible(h);
            Select(h, TVGN_CARET);
            return TRUE;
        }
    }
    return FALSE;
}

HTREEITEM CShellTree::DriveLevel() {
    HTREEITEM hRoot = GetRootItem();
    LPITEMIDLIST pidl = nullptr;
    if (hRoot && SUCCEEDED(::SHGetSpecialFolderLocation(m_hWnd, CSIDL_DRIVES, &pidl)) && pidl) {
        UniquePidl drives(pidl);
        // Filled from My Computer: the drives are the root items.
        if (ItemAbsolutePidl(hRoot) && ::ILIsParent(drives.get(), ItemAbsolutePidl(hRoot), TRUE)) return hRoot;
        for (HTREEITEM h = hRoot; h; h = GetNextSiblingItem(h)) {
            if (ItemAbsolutePidl(h) && ::ILIsEqual(drives.get(), ItemAbsolutePidl(h))) {
                FillChildrenOnce(h);
                return GetChildItem(h);
            }
        }
    }
    FillChildrenOnce(hRoot);
    return GetChildItem(hRoot);
}

void CShellTree::OpenPath(CString strPath) {
    TraceScope trace("CShellTree::OpenPath");
    CFileName file(strPath);
    if (!file.Exists()) return;
    if (strPath.Right(1) != L"\\") strPath += L"\\";
    if (strPath.GetLength() < 3 || strPath[1] != L':') return;  // only paths with a drive

    if (!FindSibling(DriveLevel(), strPath.Left(2), 0)) return;

    // The folder names between the drive's backslash and the final one.
    int start = 3;
    while (start < strPath.GetLength()) {
        const int end = strPath.Find(L'\\', start);
        if (end < 0) break;
        const CString strName = strPath.Mid(start, end - start);
        start = end + 1;
        if (strName.IsEmpty()) continue;
        HTREEITEM hSelected = GetSelectedItem();
        FillChildrenOnce(hSelected);
        if (!FindSibling(GetChildItem(hSelected), strName, 1)) return;
    }
}
