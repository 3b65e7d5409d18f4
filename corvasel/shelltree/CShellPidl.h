// CShellPidl: operations on the shell's item ID lists (PIDLs) and on one item of a shell
// folder: sizes, joining and copying lists, an item's display name, full ID, icon and context
// menu. An item ID list is a run of item IDs, each beginning with its 16-bit size (size
// included), ended by a 16-bit zero. Every list made here comes from the shell allocator and
// goes back to it (UniquePidl).
//
// Threads: any thread with COM initialised; ShowItemMenu only on the owner window's thread.
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <memory>

// Frees an item ID list with the shell allocator.
struct ShellPidlFree {
    void operator()(ITEMIDLIST* pidl) const;
};
typedef std::unique_ptr<ITEMIDLIST, ShellPidlFree> UniquePidl;

class CShellPidl {
public:
    // The ID after the first; NULL for NULL or for the terminator itself.
    LPITEMIDLIST NextItemId(LPCITEMIDLIST pidl) const;
    // 0 for NULL; otherwise the IDs' sizes plus 2 for the terminator.
    UINT PidlSize(LPCITEMIDLIST pidl) const;
    // A zero-filled block from the shell allocator, or NULL.
    LPITEMIDLIST AllocPidl(UINT cb) const;
    // The first list without its terminator, then the whole second list (NULL counts as empty).
    LPITEMIDLIST JoinPidls(LPCITEMIDLIST pidlFirst, LPCITEMIDLIST pidlSecond) const;
    // The first item ID followed by a terminator, from pMalloc; NULL for a NULL argument.
    LPITEMIDLIST CopyFirstItemId(IMalloc* pMalloc, LPCITEMIDLIST pidl) const;
    // IShellFolder::GetDisplayNameOf as text: at most 259 characters and a terminator in
    // pszName (260 characters). FALSE when the call fails or the answer is of no known kind.
    BOOL ItemDisplayName(IShellFolder* pFolder, LPCITEMIDLIST pidl, DWORD dwFlags, LPWSTR pszName) const;
    // The item's parsing name parsed by the desktop folder: its full ID, or NULL.
    LPITEMIDLIST AbsolutePidl(IShellFolder* pFolder, LPCITEMIDLIST pidl) const;
    // The shell's context menu of the item at the screen point; the chosen command is run.
    // FALSE when the menu could not be made.
    BOOL ShowItemMenu(HWND hwndOwner, IShellFolder* pFolder, LPCITEMIDLIST pidl, POINT ptScreen) const;
    // SHGetFileInfo of the full ID with the flags: the icon index (0 when the call fails).
    int ItemIconIndex(LPCITEMIDLIST pidl, UINT uFlags) const;
};
