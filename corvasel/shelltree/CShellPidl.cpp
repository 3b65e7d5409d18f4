#include "CShellPidl.h"

#include <afx/Afx.h>
#include <wrl/client.h>

#include <cstring>

#include "TraceScope.h"

using Microsoft::WRL::ComPtr;

namespace {

const int kNameChars = 260;

// Owns a menu handle.
class UniqueMenu {
public:
    explicit UniqueMenu(HMENU h) : m_h(h) {}
    ~UniqueMenu() {
        if (m_h) ::DestroyMenu(m_h);
    }
    UniqueMenu(const UniqueMenu&) = delete;
    UniqueMenu& operator=(const UniqueMenu&) = delete;
    HMENU Get() const { return m_h; }

private:
    HMENU m_h;
};

// An 8-bit text of at most cchMax bytes (stopping at a zero) as wide text in pszName.
void NarrowToName(const char* psz, size_t cchMax, LPWSTR pszName) {
    size_t n = 0;
    while (n < cchMax && n < static_cast<size_t>(kNameChars - 1) && psz[n]) ++n;
    int w = n ? ::MultiByteToWideChar(CP_ACP, 0, psz, static_cast<int>(n), pszName, kNameChars - 1) : 0;
    if (w < 0) w = 0;
    pszName[w] = 0;
}

}  // namespace

void ShellPidlFree::operator()(ITEMIDLIST* pidl) const {
    ComPtr<IMalloc> malloc;
    if (pidl && SUCCEEDED(::SHGetMalloc(&malloc))) malloc->Free(pidl);
}

LPITEMIDLIST CShellPidl::NextItemId(LPCITEMIDLIST pidl) const {
    TraceScope trace("CShellPidl::NextItemId");
    if (!pidl || pidl->mkid.cb == 0) return nullptr;
    return reinterpret_cast<LPITEMIDLIST>(const_cast<BYTE*>(reinterpret_cast<const BYTE*>(pidl)) + pidl->mkid.cb);
}

UINT CShellPidl::PidlSize(LPCITEMIDLIST pidl) const {
    TraceScope trace("CShellPidl::PidlSize");
    if (!pidl) return 0;
    UINT cb = sizeof(USHORT);
    for (LPCITEMIDLIST p = pidl; p && p->mkid.cb; p = NextItemId(p)) cb += p->mkid.cb;
    return cb;
}

LPITEMIDLIST CShellPidl::AllocPidl(UINT cb) const {
    TraceScope trace("CShellPidl::AllocPidl");
    ComPtr<IMalloc> malloc;
    if (FAILED(::SHGetMalloc(&malloc))) return nullptr;
    LPITEMIDLIST pidl = static_cast<LPITEMIDLIST>(malloc->Alloc(cb));
    if (pidl) std::memset(pidl, 0, cb);
    return pidl;
}

LPITEMIDLIST CShellPidl::JoinPidls(LPCITEMIDLIST pidlFirst, LPCITEMIDLIST pidlSecond) const {
    TraceScope trace("CShellPidl::JoinPidls");
    const UINT cbFirst = pidlFirst ? PidlSize(pidlFirst) - sizeof(USHORT) : 0;
    const UINT cbSecond = pidlSecond ? PidlSize(pidlSecond) : sizeof(USHORT);
    LPITEMIDLIST pidl = AllocPidl(cbFirst + cbSecond);
    if (!pidl) return nullptr;
    BYTE* p = reinterpret_cast<BYTE*>(pidl);
    if (cbFirst) std::memcpy(p, pidlFirst, cbFirst);
    if (pidlSecond) std::memcpy(p + cbFirst, pidlSecond, cbSecond);  // else the zeroed terminator
    return pidl;
}

LPITEMIDLIST CShellPidl::CopyFirstItemId(IMalloc* pMalloc, LPCITEMIDLIST pidl) const {
    TraceScope trace("CShellPidl::CopyFirstItemId");
    if (!pMalloc || !pidl) return nullptr;
    const UINT cb = pidl->mkid.cb;
    BYTE* p = static_cast<BYTE*>(pMalloc->Alloc(cb + sizeof(USHORT)));
    if (!p) return nullptr;
    std::memcpy(p, pidl, cb);
    std::memset(p + cb, 0, sizeof(USHORT));
    return reinterpret_cast<LPITEMIDLIST>(p);
}

BOOL CShellPidl::ItemDisplayName(IShellFolder* pFolder, LPCITEMIDLIST pidl, DWORD dwFlags, LPWSTR pszName) const {
    TraceScope trace("CShellPidl::ItemDisplayName");
    if (!pFolder || !pidl || !pszName) return FALSE;
    pszName[0] = 0;
    STRRET str = {};
    if (FAILED(pFolder->GetDisplayNameOf(pidl, dwFlags, &str))) return FALSE;
    switch (str.uType) {
    case STRRET_WSTR: {
        if (!str.pOleStr) return FALSE;
        lstrcpynW(pszName, str.pOleStr, kNameChars);
        ComPtr<IMalloc> malloc;
        if (SUCCEEDED(::SHGetMalloc(&malloc))) malloc->Free(str.pOleStr);
        return TRUE;
    }
    case STRRET_OFFSET: {
        // The text lies inside the item ID: never read past its end.
        const UINT cb = pidl->mkid.cb;
        if (str.uOffset >= cb) return FALSE;
        NarrowToName(reinterpret_cast<const char*>(pidl) + str.uOffset, cb - str.uOffset, pszName);
        return TRUE;
    }
    case STRRET_CSTR:
        NarrowToName(str.cStr, sizeof(str.cStr), pszName);
        return TRUE;
    default:
        return FALSE;
    }
}

LPITEMIDLIST CShellPidl::AbsolutePidl(IShellFolder* pFolder, LPCITEMIDLIST pidl) const {
    TraceScope trace("CShellPidl::AbsolutePidl");
    wchar_t szName[kNameChars];
    if (!ItemDisplayName(pFolder, pidl, SHGDN_FORPARSING, szName)) return nullptr;
    ComPtr<IShellFolder> desktop;
    if (FAILED(::SHGetDesktopFolder(&desktop))) return nullptr;
    LPITEMIDLIST pidlAbsolute = nullptr;
    ULONG eaten = 0;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, szName, &eaten, &pidlAbsolute, nullptr))) return nullptr;
    return pidlAbsolute;
}

BOOL CShellPidl::ShowItemMenu(HWND hwndOwner, IShellFolder* pFolder, LPCITEMIDLIST pidl, POINT ptScreen) const {
    TraceScope trace("CShellPidl::ShowItemMenu");
    if (!pFolder || !pidl) return FALSE;
    ComPtr<IContextMenu> menu;
    HRESULT hr = pFolder->GetUIObjectOf(hwndOwner, 1, &pidl, IID_IContextMenu, nullptr,
                                        reinterpret_cast<void**>(menu.GetAddressOf()));
    if (FAILED(hr) || !menu) {
        CString text;
        text.Format(L"GetUIObjectOf failed! hr=%lx", static_cast<unsigned long>(hr));
        AfxMessageBox(text.GetString());
        TraceLog("CShellPidl::ShowItemMenu[ERROR] GetUIObjectOf hr=0x%x", hr);
        return FALSE;
    }
    UniqueMenu popup(::CreatePopupMenu());
    if (!popup.Get()) {
        TraceLog("CShellPidl::ShowItemMenu[ERROR] no pop-up menu");
        return FALSE;
    }
    hr = menu->QueryContextMenu(popup.Get(), 0, 1, 0x7FFF, CMF_EXPLORE);
    if (FAILED(hr)) {
        TraceLog("CShellPidl::ShowItemMenu[ERROR] QueryContextMenu hr=0x%x", hr);
        return FALSE;
    }
    const UINT command = static_cast<UINT>(::TrackPopupMenu(popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, ptScreen.x,
                                                            ptScreen.y, 0, hwndOwner, nullptr));
    if (command) {
        CMINVOKECOMMANDINFO info = {};
        info.cbSize = sizeof(info);
        info.hwnd = hwndOwner;
        info.lpVerb = MAKEINTRESOURCEA(command - 1);
        info.nShow = SW_SHOWNORMAL;
        hr = menu->InvokeCommand(&info);
        if (FAILED(hr)) {
            CString text;
            text.Format(L"InvokeCommand failed. hr=%lx", static_cast<unsigned long>(hr));
            AfxMessageBox(text.GetString());
        }
    }
    TraceLog("CShellPidl::ShowItemMenu command %u", command);
    return TRUE;
}

int CShellPidl::ItemIconIndex(LPCITEMIDLIST pidl, UINT uFlags) const {
    TraceScope trace("CShellPidl::ItemIconIndex");
    SHFILEINFOW info = {};
    if (!::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof(info), uFlags)) return 0;
    return info.iIcon;
}
