// The item ID list operations on hand-made lists, and the display name of an item in each of
// the shell's answer forms, from a folder that answers as told.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <wrl/client.h>

#include <cstring>
#include <string>
#include <vector>

#include <win/ComInit.h>

#include "CShellPidl.h"

using Microsoft::WRL::ComPtr;

namespace {

typedef std::vector<BYTE> Bytes;

// An item ID list of IDs with these payloads (each ID: its 16-bit size, then the payload).
Bytes List(const std::vector<Bytes>& payloads) {
    Bytes list;
    for (const Bytes& p : payloads) {
        const USHORT cb = static_cast<USHORT>(p.size() + 2);
        list.push_back(static_cast<BYTE>(cb & 0xFF));
        list.push_back(static_cast<BYTE>(cb >> 8));
        list.insert(list.end(), p.begin(), p.end());
    }
    list.push_back(0);
    list.push_back(0);
    return list;
}

LPCITEMIDLIST Pidl(const Bytes& list) {
    return reinterpret_cast<LPCITEMIDLIST>(list.data());
}

// The bytes of a list the shell allocator made (freed here), up to and with its terminator.
Bytes Take(LPITEMIDLIST pidl) {
    UniquePidl owned(pidl);
    if (!pidl) return Bytes();
    const BYTE* p = reinterpret_cast<const BYTE*>(pidl);
    return Bytes(p, p + CShellPidl().PidlSize(pidl));
}

const Bytes kA = List({{1, 2, 3, 4}});                  // one ID of 6 bytes
const Bytes kB = List({{5, 6, 7, 8, 9, 10, 11, 12}, {13}});  // IDs of 10 and 3 bytes
const Bytes kEmpty = List({});

// A folder whose GetDisplayNameOf answers with the STRRET it is given.
class NamingFolder : public IShellFolder {
public:
    HRESULT result = S_OK;
    STRRET answer = {};
    std::wstring wide;  // for STRRET_WSTR: copied into task memory on each call

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IShellFolder) {
            *ppv = static_cast<IShellFolder*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumObjects(HWND, SHCONTF, IEnumIDList**) override { return E_NOTIMPL; }
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override { return E_NOTIMPL; }
    STDMETHODIMP CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) override { return E_NOTIMPL; }
    STDMETHODIMP GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT*, void**) override { return E_NOTIMPL; }
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET* pName) override {
        if (FAILED(result)) return result;
        *pName = answer;
        if (answer.uType == STRRET_WSTR) {
            const size_t cb = (wide.size() + 1) * sizeof(wchar_t);
            pName->pOleStr = static_cast<LPWSTR>(::CoTaskMemAlloc(cb));
            std::memcpy(pName->pOleStr, wide.c_str(), cb);
        }
        return S_OK;
    }
};

}  // namespace

TEST(ShellPidlTest, SizesStepsJoinsAndCopies) {
    win::ComInit com;
    CShellPidl p;
    ComPtr<IMalloc> malloc;
    ASSERT_HRESULT_SUCCEEDED(::SHGetMalloc(&malloc));

    EXPECT_EQ(0u, p.PidlSize(nullptr));
    EXPECT_EQ(2u, p.PidlSize(Pidl(kEmpty)));
    EXPECT_EQ(8u, p.PidlSize(Pidl(kA)));
    EXPECT_EQ(15u, p.PidlSize(Pidl(kB)));

    EXPECT_EQ(reinterpret_cast<const BYTE*>(Pidl(kB)) + 10, reinterpret_cast<const BYTE*>(p.NextItemId(Pidl(kB))));
    EXPECT_EQ(nullptr, p.NextItemId(Pidl(kEmpty))) << "the terminator has no next ID";
    EXPECT_EQ(nullptr, p.NextItemId(nullptr));

    const Bytes aThenB = List({{1, 2, 3, 4}, {5, 6, 7, 8, 9, 10, 11, 12}, {13}});
    const struct {
        const char* name;
        LPCITEMIDLIST first, second;
        Bytes expected;
    } joins[] = {{"NULL first", nullptr, Pidl(kB), kB},
                 {"two lists", Pidl(kA), Pidl(kB), aThenB},
                 {"NULL second", Pidl(kA), nullptr, kA},
                 {"empty first", Pidl(kEmpty), Pidl(kA), kA},
                 {"both NULL", nullptr, nullptr, kEmpty}};
    for (const auto& j : joins) EXPECT_EQ(j.expected, Take(p.JoinPidls(j.first, j.second))) << j.name;

    EXPECT_EQ(List({{5, 6, 7, 8, 9, 10, 11, 12}}), Take(p.CopyFirstItemId(malloc.Get(), Pidl(kB))));
    EXPECT_EQ(kEmpty, Take(p.CopyFirstItemId(malloc.Get(), Pidl(kEmpty))));
    EXPECT_EQ(nullptr, p.CopyFirstItemId(nullptr, Pidl(kB)));
    EXPECT_EQ(nullptr, p.CopyFirstItemId(malloc.Get(), nullptr));

    UniquePidl block(p.AllocPidl(12));
    ASSERT_TRUE(block);
    EXPECT_EQ(Bytes(12, 0), Bytes(reinterpret_cast<BYTE*>(block.get()), reinterpret_cast<BYTE*>(block.get()) + 12));
}

TEST(ShellPidlTest, DisplayNamesInEveryAnswerFormAreCutToTheBuffer) {
    win::ComInit com;
    CShellPidl p;
    // An item ID of 12 bytes whose payload holds "Pics" at byte 4, and one with no zero in it.
    const Bytes item = List({{'x', 'x', 'P', 'i', 'c', 's', 0, 'y', 'y', 'y'}});
    const Bytes unterminated = List({{'x', 'x', 'A', 'B', 'C'}});

    struct Case {
        const char* name;
        UINT type;
        std::wstring wide;
        std::string narrow;  // STRRET_CSTR text, up to all 260 bytes
        UINT offset;
        const Bytes* pidl;
        HRESULT result;
        BOOL ok;
        std::wstring expected;
    };
    const Case cases[] = {
        {"wide", STRRET_WSTR, L"Holiday", "", 0, &item, S_OK, TRUE, L"Holiday"},
        {"long wide text", STRRET_WSTR, std::wstring(300, L'w'), "", 0, &item, S_OK, TRUE, std::wstring(259, L'w')},
        {"offset in the item", STRRET_OFFSET, L"", "", 4, &item, S_OK, TRUE, L"Pics"},
        {"offset text without its zero", STRRET_OFFSET, L"", "", 4, &unterminated, S_OK, TRUE, L"ABC"},
        {"offset past the item", STRRET_OFFSET, L"", "", 12, &item, S_OK, FALSE, L""},
        {"8-bit text", STRRET_CSTR, L"", "Camera", 0, &item, S_OK, TRUE, L"Camera"},
        {"8-bit text filling the STRRET", STRRET_CSTR, L"", std::string(260, 'c'), 0, &item, S_OK, TRUE,
         std::wstring(259, L'c')},
        {"unknown form", 99, L"", "", 0, &item, S_OK, FALSE, L""},
        {"refused", STRRET_WSTR, L"x", "", 0, &item, E_FAIL, FALSE, L""},
    };
    for (const Case& c : cases) {
        NamingFolder folder;
        folder.result = c.result;
        folder.answer.uType = c.type;
        folder.wide = c.wide;
        if (c.type == STRRET_OFFSET) folder.answer.uOffset = c.offset;
        if (c.type == STRRET_CSTR) std::memcpy(folder.answer.cStr, c.narrow.data(), c.narrow.size());
        std::vector<wchar_t> name(300, L'#');
        EXPECT_EQ(c.ok, p.ItemDisplayName(&folder, Pidl(*c.pidl), SHGDN_NORMAL, name.data())) << c.name;
        EXPECT_EQ(c.expected, std::wstring(name.data())) << c.name;
        EXPECT_EQ(std::wstring(40, L'#'), std::wstring(name.begin() + 260, name.end())) << c.name << ": past 260";
    }
    wchar_t name[260];
    EXPECT_FALSE(p.ItemDisplayName(nullptr, Pidl(item), SHGDN_NORMAL, name));
}
