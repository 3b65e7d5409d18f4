// The shell folder tree in the resources' "Image Directory" dialog, on the prefix's real shell
// name space: filling from the desktop and from special folders, children on first opening in
// the shell's order, the system icons, paths of selected folders, OpenPath, the context menu,
// and no shell allocation left behind.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <shlwapi.h>
#include <wrl/client.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <win/ComInit.h>

#include "FolderDialog.h"
#include "MallocSpy.h"
#include "TempDir.h"
#include "resource.h"

using Microsoft::WRL::ComPtr;
using testing_support::TempDir;

namespace {

// A folder of the file system as the shell sees it: its full ID and its IShellFolder.
struct BoundFolder {
    explicit BoundFolder(const std::wstring& path) {
        ComPtr<IShellFolder> desktop;
        LPITEMIDLIST p = nullptr;
        ULONG eaten = 0;
        if (FAILED(::SHGetDesktopFolder(&desktop)) ||
            FAILED(desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(path.c_str()), &eaten, &p, nullptr)))
            return;
        pidl.reset(p);
        desktop->BindToObject(p, nullptr, IID_IShellFolder, reinterpret_cast<void**>(folder.GetAddressOf()));
    }
    UniquePidl pidl;
    ComPtr<IShellFolder> folder;
};

bool MakeFolders(const std::wstring& root, const std::vector<std::wstring>& paths) {
    for (const std::wstring& relative : paths) {
        std::wstring path = root;
        size_t start = 0;
        while (start <= relative.size()) {
            const size_t end = std::min(relative.find(L'\\', start), relative.size());
            path += L"\\" + relative.substr(start, end - start);
            ::CreateDirectoryW(path.c_str(), nullptr);
            start = end + 1;
        }
        if (!(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)) return false;
    }
    return true;
}

std::wstring Text(const CShellTree& tree, HTREEITEM item) {
    return tree.GetItemText(item).GetString();
}

std::vector<std::wstring> Children(const CShellTree& tree, HTREEITEM parent) {
    std::vector<std::wstring> texts;
    for (HTREEITEM h = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); h;
         h = tree.GetNextSiblingItem(h))
        texts.push_back(Text(tree, h));
    return texts;
}

HTREEITEM ChildNamed(const CShellTree& tree, HTREEITEM parent, const std::wstring& text) {
    for (HTREEITEM h = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); h;
         h = tree.GetNextSiblingItem(h))
        if (Text(tree, h) == text) return h;
    return nullptr;
}

TVITEMW Item(const CShellTree& tree, HTREEITEM h) {
    TVITEMW item = {};
    item.mask = TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    item.stateMask = TVIS_EXPANDED | TVIS_EXPANDEDONCE | TVIS_SELECTED;
    item.hItem = h;
    tree.GetItem(&item);
    return item;
}

std::wstring PathOf(LPCITEMIDLIST pidl) {
    wchar_t path[MAX_PATH] = {};
    return pidl && ::SHGetPathFromIDListW(pidl, path) ? path : L"";
}

std::wstring SpecialFolderPath(int csidl) {
    wchar_t path[MAX_PATH] = {};
    return SUCCEEDED(::SHGetFolderPathW(nullptr, csidl, nullptr, 0, path)) ? path : L"";
}

// The desktop's folders by their names, listed by the shell itself.
std::set<std::wstring> DesktopFolderNames() {
    std::set<std::wstring> names;
    ComPtr<IShellFolder> desktop;
    ComPtr<IEnumIDList> items;
    if (FAILED(::SHGetDesktopFolder(&desktop)) ||
        desktop->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, &items) != S_OK)
        return names;
    LPITEMIDLIST pidl = nullptr;
    while (items->Next(1, &pidl, nullptr) == S_OK) {
        UniquePidl item(pidl);
        LPCITEMIDLIST c = pidl;
        ULONG attributes = SFGAO_FOLDER;
        STRRET str = {};
        wchar_t name[MAX_PATH] = {};
        if (SUCCEEDED(desktop->GetAttributesOf(1, &c, &attributes)) && (attributes & SFGAO_FOLDER) &&
            SUCCEEDED(desktop->GetDisplayNameOf(pidl, SHGDN_NORMAL, &str)) &&
            SUCCEEDED(::StrRetToBufW(&str, pidl, name, MAX_PATH)))
            names.insert(name);
    }
    return names;
}

std::wstring StaticText(HWND dialog) {
    wchar_t text[MAX_PATH] = {};
    ::GetDlgItemTextW(dialog, IDC_FOLDER_PATH, text, MAX_PATH);
    return text;
}

void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Watches for pop-up menus of a thread; each one seen is counted (with its number of entries)
// and dismissed with Esc.
class MenuWatcher {
public:
    explicit MenuWatcher(DWORD threadId)
        : m_threadId(threadId), m_thread([this] {
              const ULONGLONG end = ::GetTickCount64() + 20000;
              while (!m_stop && ::GetTickCount64() < end) {
                  HWND menu = FindMenu();
                  if (menu) {
                      HMENU hMenu = reinterpret_cast<HMENU>(::SendMessageW(menu, MN_GETHMENU, 0, 0));
                      m_entries = hMenu ? ::GetMenuItemCount(hMenu) : -1;
                      ++m_seen;
                      ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
                      ::PostMessageW(menu, WM_KEYUP, VK_ESCAPE, 0xC0000001);
                      while (!m_stop && FindMenu() && ::GetTickCount64() < end) ::Sleep(10);
                  }
                  ::Sleep(10);
              }
          }) {}
    ~MenuWatcher() { Stop(); }
    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    int Seen() const { return m_seen; }
    int Entries() const { return m_entries; }

private:
    static BOOL CALLBACK IsMenu(HWND window, LPARAM param) {
        wchar_t cls[16] = {};
        ::GetClassNameW(window, cls, 16);
        if (::IsWindowVisible(window) && wcscmp(cls, L"#32768") == 0) {
            *reinterpret_cast<HWND*>(param) = window;
            return FALSE;
        }
        return TRUE;
    }
    HWND FindMenu() const {
        HWND found = nullptr;
        ::EnumThreadWindows(m_threadId, IsMenu, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    DWORD m_threadId;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_seen{0};
    std::atomic<int> m_entries{0};
    std::thread m_thread;
};

class ShellTreeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dlg.Open());
        tree.AttachSystemImageList();
    }
    void TearDown() override { dlg.DestroyWindow(); }

    // dir\outer with the folders b (holding inner), A and c, and a file that is no folder;
    // "outer" becomes the tree's one root item, not yet opened.
    HTREEITEM OuterAtRoot(const TempDir& dir) {
        EXPECT_TRUE(MakeFolders(dir.Path(), {L"outer\\b\\inner", L"outer\\A", L"outer\\c"}));
        ::CloseHandle(::CreateFileW((dir.Path() + L"\\outer\\f.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    0, nullptr));
        BoundFolder root(dir.Path());
        EXPECT_TRUE(root.folder);
        if (root.folder) tree.AddFolderChildren(root.folder.Get(), root.pidl.get(), TVI_ROOT);
        return tree.GetRootItem();
    }

    win::ComInit com{COINIT_APARTMENTTHREADED};
    FolderDialog dlg;
    CShellTree& tree = dlg.tree;
};

}  // namespace

TEST_F(ShellTreeTest, ChildrenComeOnFirstOpeningInTheShellsOrderWithSystemIcons) {
    TempDir dir(L"tree");
    HTREEITEM outer = OuterAtRoot(dir);
    ASSERT_TRUE(outer);
    EXPECT_EQ(L"outer", Text(tree, outer));
    EXPECT_EQ(nullptr, tree.GetNextSiblingItem(outer));
    EXPECT_EQ(1, Item(tree, outer).cChildren) << "an expand button before the children are known";
    EXPECT_EQ(nullptr, tree.GetChildItem(outer)) << "no children before the first opening";

    tree.Expand(outer, TVE_EXPAND);
    // Case-insensitive, as the shell sorts file-system folders; the file is left out.
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"b", L"c"}), Children(tree, outer));
    tree.Expand(outer, TVE_COLLAPSE);
    tree.Expand(outer, TVE_EXPAND);
    EXPECT_EQ(3u, Children(tree, outer).size()) << "filled once";
    EXPECT_EQ(1, Item(tree, ChildNamed(tree, outer, L"b")).cChildren);

    SHFILEINFOW info = {};
    const HIMAGELIST system = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ASSERT_TRUE(system);
    EXPECT_EQ(system, reinterpret_cast<HIMAGELIST>(tree.SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL)));
    for (const wchar_t* name : {L"A", L"b", L"c"}) {
        SCOPED_TRACE(testing::Message() << name);
        HTREEITEM item = ChildNamed(tree, outer, name);
        BoundFolder folder(dir.Path() + L"\\outer\\" + name);
        ASSERT_TRUE(folder.pidl);
        EXPECT_EQ(PathOf(folder.pidl.get()), PathOf(tree.ItemAbsolutePidl(item)));
        ASSERT_NE(nullptr, tree.ItemFolder(item));
        // The item's full ID again, from its folder and its own ID.
        UniquePidl again(tree.AbsolutePidl(tree.ItemFolder(item), ::ILFindLastID(tree.ItemAbsolutePidl(item))));
        EXPECT_TRUE(::ILIsEqual(folder.pidl.get(), again.get()));
        const UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
        SHFILEINFOW normal = {}, open = {};
        ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(folder.pidl.get()), 0, &normal, sizeof(normal), flags);
        ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(folder.pidl.get()), 0, &open, sizeof(open), flags | SHGFI_OPENICON);
        EXPECT_EQ(normal.iIcon, Item(tree, item).iImage);
        EXPECT_EQ(open.iIcon, Item(tree, item).iSelectedImage);
    }
    EXPECT_EQ(nullptr, tree.ItemFolder(nullptr));
    EXPECT_EQ(nullptr, tree.ItemAbsolutePidl(nullptr));
}

TEST_F(ShellTreeTest, SelectedFoldersGiveTheirPathsUnlessVirtualOrGone) {
    TempDir dir(L"sel");
    HTREEITEM outer = OuterAtRoot(dir);
    ASSERT_TRUE(outer);
    tree.Expand(outer, TVE_EXPAND);

    const std::wstring b = dir.Path() + L"\\outer\\b";
    tree.SelectItem(ChildNamed(tree, outer, L"b"));
    EXPECT_TRUE(dlg.lastSelected);
    EXPECT_EQ(b, StaticText(dlg.m_hWnd));
    CString path;
    EXPECT_TRUE(tree.SelectedFolderPath(path));
    EXPECT_EQ(b, std::wstring(path.GetString()));

    // Folders taken away while the tree shows them.
    ASSERT_TRUE(::RemoveDirectoryW((dir.Path() + L"\\outer\\c").c_str()));
    tree.SelectItem(ChildNamed(tree, outer, L"c"));
    EXPECT_FALSE(dlg.lastSelected);
    EXPECT_EQ(L"", StaticText(dlg.m_hWnd));
    EXPECT_FALSE(tree.SelectedFolderPath(path));
    ASSERT_TRUE(::RemoveDirectoryW((dir.Path() + L"\\outer\\A").c_str()));
    HTREEITEM a = ChildNamed(tree, outer, L"A");
    tree.Expand(a, TVE_EXPAND);
    EXPECT_EQ(nullptr, tree.GetChildItem(a));

    // A virtual folder: My Computer at the desktop's root.
    tree.FillFromDesktop();
    LPITEMIDLIST drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    UniquePidl drivesPidl(drives);
    HTREEITEM computer = nullptr;
    for (HTREEITEM h = tree.GetRootItem(); h && !computer; h = tree.GetNextSiblingItem(h))
        if (::ILIsEqual(tree.ItemAbsolutePidl(h), drives)) computer = h;
    ASSERT_TRUE(computer);
    tree.SelectItem(computer);
    EXPECT_FALSE(dlg.lastSelected);
    EXPECT_FALSE(tree.SelectedFolderPath(path));
}

TEST_F(ShellTreeTest, FillsFromTheDesktopOrFromASpecialFolder) {
    tree.FillFromDesktop();
    const std::vector<std::wstring> desktopRoot = Children(tree, TVI_ROOT);
    EXPECT_EQ(DesktopFolderNames(), std::set<std::wstring>(desktopRoot.begin(), desktopRoot.end()));
    HTREEITEM first = tree.GetRootItem();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, tree.GetSelectedItem());
    EXPECT_TRUE(Item(tree, first).state & TVIS_EXPANDED) << "the first root item is opened";
    EXPECT_TRUE(tree.GetChildItem(first));
    ComPtr<IShellFolder> desktop;
    ASSERT_HRESULT_SUCCEEDED(::SHGetDesktopFolder(&desktop));
    for (HTREEITEM h = first; tree.GetNextSiblingItem(h); h = tree.GetNextSiblingItem(h)) {
        const HRESULT hr = desktop->CompareIDs(0, tree.ItemAbsolutePidl(h),
                                               tree.ItemAbsolutePidl(tree.GetNextSiblingItem(h)));
        EXPECT_LE(static_cast<short>(HRESULT_CODE(hr)), 0) << "shell order at " << testing::PrintToString(Text(tree, h));
    }

    // My Pictures, with a folder of our own in it.
    const std::wstring pictures = SpecialFolderPath(CSIDL_MYPICTURES);
    ASSERT_FALSE(pictures.empty());
    const std::wstring mine = pictures + L"\\shelltree " + std::to_wstring(::GetCurrentProcessId());
    ASSERT_TRUE(::CreateDirectoryW(mine.c_str(), nullptr));
    tree.FillFromSpecialFolder(CSIDL_MYPICTURES);
    HTREEITEM ours = ChildNamed(tree, TVI_ROOT, mine.substr(pictures.size() + 1));
    EXPECT_TRUE(ours);
    for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h))
        EXPECT_EQ(pictures + L"\\" + Text(tree, h), PathOf(tree.ItemAbsolutePidl(h)));
    ::RemoveDirectoryW(mine.c_str());

    // A special folder the shell does not have: the desktop instead.
    tree.FillFromSpecialFolder(0x7F);
    EXPECT_EQ(desktopRoot, Children(tree, TVI_ROOT));
}

TEST_F(ShellTreeTest, OpenPathWalksDownAndStopsAtTheFirstMissingName) {
    TempDir dir(L"open");
    ASSERT_TRUE(MakeFolders(dir.Path(), {L"one\\two\\three", L"one\\other"}));
    const std::wstring three = dir.Path() + L"\\one\\two\\three";
    tree.FillFromDesktop();
    CString path;

    tree.OpenPath(three.c_str());
    EXPECT_EQ(L"three", Text(tree, tree.GetSelectedItem()));
    EXPECT_TRUE(tree.SelectedFolderPath(path));
    EXPECT_EQ(three, std::wstring(path.GetString()));

    // With a trailing backslash, and in other case.
    tree.OpenPath((dir.Path() + L"\\one\\other\\").c_str());
    EXPECT_EQ(L"other", Text(tree, tree.GetSelectedItem()));
    CString upper = three.c_str();
    upper.MakeUpper();
    tree.OpenPath(upper);
    EXPECT_EQ(L"three", Text(tree, tree.GetSelectedItem()));

    // A folder made after "two" was opened is not in the tree: the walk stops at "two".
    ASSERT_TRUE(MakeFolders(dir.Path(), {L"one\\two\\late\\deeper"}));
    tree.OpenPath((dir.Path() + L"\\one\\two\\late\\deeper").c_str());
    EXPECT_EQ(L"two", Text(tree, tree.GetSelectedItem()));

    // Paths that do not exist change nothing.
    DWORD drives = ::GetLogicalDrives();
    wchar_t missing = L'Q';
    for (wchar_t letter = L'Q'; letter <= L'Y'; ++letter)
        if (!(drives & (1u << (letter - L'A')))) {
            missing = letter;
            break;
        }
    tree.OpenPath(CString(missing) + L":\\nothing");
    tree.OpenPath((dir.Path() + L"\\one\\nothing").c_str());
    tree.OpenPath(L"");
    EXPECT_EQ(L"two", Text(tree, tree.GetSelectedItem()));

    // A tree of My Computer: the drives are its root items.
    tree.FillFromSpecialFolder(CSIDL_DRIVES);
    tree.OpenPath(three.c_str());
    EXPECT_EQ(L"three", Text(tree, tree.GetSelectedItem()));
}

TEST_F(ShellTreeTest, ContextMenuAppearsOnALabelAndNowhereElse) {
    TempDir dir(L"menu");
    HTREEITEM outer = OuterAtRoot(dir);
    ASSERT_TRUE(outer);
    dlg.ShowWindow(SW_SHOW);
    Pump();
    RECT label = {};
    std::memcpy(&label, &outer, sizeof(outer));  // TVM_GETITEMRECT takes the item in the rectangle
    ASSERT_TRUE(tree.SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
    POINT client = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    POINT screen = client;
    ::ClientToScreen(tree.m_hWnd, &screen);
    ASSERT_TRUE(::SetCursorPos(screen.x, screen.y));
    {
        MenuWatcher watcher(::GetCurrentThreadId());
        tree.PostMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(client.x, client.y));
        tree.PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(client.x, client.y));
        const ULONGLONG end = ::GetTickCount64() + 20000;
        while (dlg.menusAsked == 0 && ::GetTickCount64() < end) {
            Pump();
            ::Sleep(10);
        }
        watcher.Stop();
        EXPECT_EQ(1, dlg.menusAsked);
        EXPECT_EQ(1, watcher.Seen()) << "the shell's menu of the folder";
        EXPECT_GT(watcher.Entries(), 0);
        EXPECT_EQ(outer, tree.GetSelectedItem());
    }
    {
        // Below the last item: nothing is hit, no menu.
        RECT client_rect = {};
        tree.GetClientRect(&client_rect);
        POINT empty = {client_rect.right / 2, client_rect.bottom - 3};
        ::ClientToScreen(tree.m_hWnd, &empty);
        ASSERT_TRUE(::SetCursorPos(empty.x, empty.y));
        MenuWatcher watcher(::GetCurrentThreadId());
        LRESULT result = -1;
        tree.ShowContextMenuAtCursor(nullptr, &result);
        watcher.Stop();
        EXPECT_EQ(0, result);
        EXPECT_EQ(0, watcher.Seen());
    }
}

TEST_F(ShellTreeTest, ExpandingAndDeletingAThousandFoldersLeavesNoShellAllocation) {
    TempDir dir(L"many");
    std::vector<std::wstring> names = {L"warm\\outer\\f"};
    for (int i = 0; i < 1000; ++i) names.push_back(L"many\\outer\\f" + std::to_wstring(1000 + i));
    ASSERT_TRUE(MakeFolders(dir.Path(), names));
    auto fillAndDelete = [&](const wchar_t* name) {
        BoundFolder root(dir.Path() + L"\\" + name);
        EXPECT_TRUE(root.folder);
        if (!root.folder) return 0u;
        tree.AddFolderChildren(root.folder.Get(), root.pidl.get(), TVI_ROOT);
        tree.Expand(tree.GetRootItem(), TVE_EXPAND);
        const UINT count = tree.GetCount();
        tree.DeleteAllItems();
        return count;
    };
    ASSERT_EQ(2u, fillAndDelete(L"warm"));  // the shell's own caches fill here

    static MallocSpy spy;  // COM may hold it until the last block it saw is freed
    ASSERT_TRUE(spy.Start());
    const UINT count = fillAndDelete(L"many");
    const size_t outstanding = spy.Outstanding();
    spy.Stop();
    EXPECT_EQ(1001u, count);
    EXPECT_EQ(0u, outstanding) << "shell blocks left after the items went";
}
