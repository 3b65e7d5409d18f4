#include "DeviceLists.h"

#include <cstdarg>
#include <cstdio>

#include <win/UniqueHandle.h>
#include <win/Variant.h>
#include <wrl/client.h>
#include "TraceScope.h"

using Microsoft::WRL::ComPtr;

namespace {

const wchar_t kNoEntries[] = L"<< No entries >>";
const wchar_t kError[] = L"<ERROR>";
const int kFilterNameChars = 254;   // names are compared and listed up to this length

// The filter's name, at most kFilterNameChars characters; false when it cannot be read.
bool ReadFilterName(IBaseFilter* pFilter, WCHAR (&szName)[kFilterNameChars + 1]) {
    FILTER_INFO info = {};
    if (FAILED(pFilter->QueryFilterInfo(&info))) return false;
    if (info.pGraph) info.pGraph->Release();
    ::lstrcpynW(szName, info.achName, kFilterNameChars + 1);
    return true;
}

bool ReadBagText(IPropertyBag* pBag, LPCOLESTR pszName, win::Variant& var) {
    VARIANT* pVar = var.Receive();
    pVar->vt = VT_BSTR;
    return SUCCEEDED(pBag->Read(pszName, pVar, nullptr)) && var.IsBstr();
}

HRESULT ListCategory(ICreateDevEnum* pDevEnum, REFCLSID clsidCategory, CListBox* pListBox,
                     HRESULT (*pfnList)(IEnumMoniker*, CListBox*)) {
    const TraceScope trace("ListCategory");
    ComPtr<ICreateDevEnum> devEnum;
    *devEnum.ReleaseAndGetAddressOf() = pDevEnum;   // the caller's reference is taken over
    if (!devEnum) {
        const HRESULT hr = ::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(&devEnum));
        if (FAILED(hr)) return hr;
    }
    ComPtr<IEnumMoniker> monikers;
    const HRESULT hr = devEnum->CreateClassEnumerator(clsidCategory, &monikers, 0);
    if (FAILED(hr)) return hr;
    // An empty category gives S_FALSE and no enumerator: the list gets the placeholder.
    return pfnList(monikers.Get(), pListBox);
}

// The index of the first entry with this text after adding it; LB_ERR when there is none.
int AddAndFind(LPCWSTR lpszText, CListBox* pListBox) {
    pListBox->AddString(lpszText);
    return pListBox->FindStringExact(-1, lpszText);
}

// The first filter of the graph named exactly so (up to kFilterNameChars characters); none as
// soon as a name cannot be read.
ComPtr<IBaseFilter> FindFilterNamed(IFilterGraph* pGraph, LPCWSTR lpszName) {
    const TraceScope trace("FindFilterNamed");
    if (!pGraph || !lpszName) return nullptr;
    ComPtr<IEnumFilters> filters;
    if (FAILED(pGraph->EnumFilters(&filters))) return nullptr;
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, filter.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        WCHAR szName[kFilterNameChars + 1];
        if (!ReadFilterName(filter.Get(), szName)) return nullptr;
        if (::wcscmp(szName, lpszName) == 0) return filter;
    }
    return nullptr;
}

}  // namespace

void AddListBoxItem(LPCWSTR lpszText, DWORD_PTR dwItemData, CListBox* pListBox) {
    if (!lpszText) return;
    const int nIndex = AddAndFind(lpszText, pListBox);
    // LB_SETITEMDATA with -1 would give the data to every entry.
    if (nIndex >= 0) pListBox->SetItemData(nIndex, dwItemData);
}

void ReleaseListBoxItems(CListBox* pListBox) {
    const TraceScope trace("ReleaseListBoxItems");
    const int nCount = pListBox->GetCount();
    for (int i = 0; i < nCount; ++i) {
        auto* pUnk = reinterpret_cast<IUnknown*>(pListBox->GetItemData(i));
        if (pUnk && reinterpret_cast<DWORD_PTR>(pUnk) != static_cast<DWORD_PTR>(LB_ERR)) pUnk->Release();
    }
    pListBox->ResetContent();
}

HRESULT ListCategoryFirstDevice(ICreateDevEnum* pDevEnum, REFCLSID clsidCategory, CListBox* pListBox) {
    const TraceScope trace("ListCategoryFirstDevice");
    return ListCategory(pDevEnum, clsidCategory, pListBox, AddFirstDeviceToList);
}

HRESULT AddFirstDeviceToList(IEnumMoniker* pEnumMoniker, CListBox* pListBox) {
    const TraceScope trace("AddFirstDeviceToList");
    if (!pEnumMoniker) {
        AddListBoxItem(kNoEntries, 0, pListBox);
        return S_FALSE;
    }
    ComPtr<IMoniker> moniker;
    if (pEnumMoniker->Next(1, &moniker, nullptr) != S_OK) return S_OK;
    ComPtr<IPropertyBag> bag;
    HRESULT hr = moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag));
    if (FAILED(hr)) return hr;
    win::Variant name;
    VARIANT* pVar = name.Receive();
    pVar->vt = VT_BSTR;
    hr = bag->Read(L"FriendlyName", pVar, nullptr);
    if (FAILED(hr)) return hr;
    if (!name.IsBstr()) return E_UNEXPECTED;
    // The entry owns the moniker's reference from here on.
    AddListBoxItem(name.Bstr(), reinterpret_cast<DWORD_PTR>(moniker.Detach()), pListBox);
    return S_OK;
}

HRESULT ListFilterPins(IBaseFilter* pFilter, PIN_DIRECTION dir, CListBox* pListBox) {
    const TraceScope trace("ListFilterPins");
    pListBox->ResetContent();
    if (!pFilter) return E_NOINTERFACE;
    ComPtr<IEnumPins> pins;
    HRESULT hr = pFilter->EnumPins(&pins);
    if (FAILED(hr)) {
        AddListBoxItem(kError, 0, pListBox);
        return hr;
    }
    pins->Reset();
    ComPtr<IPin> pin;
    while ((hr = pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr)) == S_OK) {
        PIN_DIRECTION pinDir;
        if (FAILED(pin->QueryDirection(&pinDir))) {
            AddListBoxItem(kError, 0, pListBox);
            continue;
        }
        if (pinDir != dir) continue;
        PIN_INFO info = {};
        if (SUCCEEDED(pin->QueryPinInfo(&info))) {
            AddListBoxItem(info.achName, 0, pListBox);
            if (info.pFilter) info.pFilter->Release();
        }
    }
    return hr;
}

void DebugOutputFormat(LPCWSTR lpszFormat, ...) {
    WCHAR szText[1024];
    va_list args;
    va_start(args, lpszFormat);
    _vsnwprintf(szText, 1023, lpszFormat, args);
    va_end(args);
    szText[1023] = L'\0';
    ::OutputDebugStringW(szText);
}

HRESULT ListGraphFilters(IFilterGraph* pGraph, CListBox* pListBox) {
    const TraceScope trace("ListGraphFilters");
    pListBox->ResetContent();
    if (!pGraph) return E_NOINTERFACE;
    ComPtr<IEnumFilters> filters;
    HRESULT hr = pGraph->EnumFilters(&filters);
    if (FAILED(hr)) {
        AddListBoxItem(kError, 0, pListBox);
        return hr;
    }
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, filter.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        FILTER_INFO info = {};
        hr = filter->QueryFilterInfo(&info);
        if (FAILED(hr)) {
            AddListBoxItem(kError, 0, pListBox);
            continue;
        }
        if (info.pGraph) info.pGraph->Release();
        WCHAR szName[kFilterNameChars + 1];
        ::lstrcpynW(szName, info.achName, kFilterNameChars + 1);
        AddListBoxItem(szName, 0, pListBox);
    }
    return hr;
}

IBaseFilter* FindGraphFilterByName(IFilterGraph* pGraph, LPCWSTR lpszName) {
    const TraceScope trace("FindGraphFilterByName");
    return FindFilterNamed(pGraph, lpszName).Detach();   // the caller's reference
}

BOOL GetFileSizeAndDateText(LPCWSTR lpszPath, LPWSTR lpszSizeText, LPWSTR lpszDateText) {
    win::UniqueHandle file(::CreateFileW(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        DebugOutputFormat(L"*** Failed(0x%x) to open file (to read size)!\r\n", ::GetLastError());
        return FALSE;
    }
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size)) {
        DebugOutputFormat(L"*** Error(0x%x) reading file size!\r\n", ::GetLastError());
        return FALSE;
    }
    if (lpszSizeText) _snwprintf(lpszSizeText, kSizeTextChars, L"Size: %d bytes", static_cast<int>(size.LowPart));
    if (lpszDateText) {
        FILETIME ftWrite = {}, ftLocal = {};
        SYSTEMTIME st = {};
        if (!::GetFileTime(file.Get(), nullptr, nullptr, &ftWrite) || !::FileTimeToLocalFileTime(&ftWrite, &ftLocal) ||
            !::FileTimeToSystemTime(&ftLocal, &st))
            st = SYSTEMTIME{};
        _snwprintf(lpszDateText, kDateTextChars, L"File date: %02d/%02d/%d", st.wMonth, st.wDay, st.wYear);
    }
    if (lpszSizeText) lpszSizeText[kSizeTextChars - 1] = L'\0';
    if (lpszDateText) lpszDateText[kDateTextChars - 1] = L'\0';
    return TRUE;
}

void AddListBoxItemWithClsid(LPCWSTR lpszText, const CLSID* pClsid, CListBox* pListBox) {
    if (!lpszText || !pClsid) return;
    auto* pCopy = new (std::nothrow) CLSID(*pClsid);
    if (!pCopy) return;
    const int nIndex = AddAndFind(lpszText, pListBox);
    if (nIndex >= 0)
        pListBox->SetItemDataPtr(nIndex, pCopy);
    else
        delete pCopy;
}

void FreeListBoxClsidItems(CListBox* pListBox) {
    const TraceScope trace("FreeListBoxClsidItems");
    const int nCount = pListBox->GetCount();
    for (int i = 0; i < nCount; ++i) {
        void* p = pListBox->GetItemDataPtr(i);
        if (p && p != reinterpret_cast<void*>(static_cast<INT_PTR>(LB_ERR))) delete static_cast<CLSID*>(p);
    }
    pListBox->ResetContent();
}

HRESULT ListFilterCategories(CListBox* pListBox) {
    const TraceScope trace("ListFilterCategories");
    ComPtr<ICreateDevEnum> devEnum;
    HRESULT hr = ::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(&devEnum));
    if (FAILED(hr)) return hr;
    ComPtr<IEnumMoniker> monikers;
    hr = devEnum->CreateClassEnumerator(CLSID_ActiveMovieCategories, &monikers, 0);
    if (hr != S_OK) return hr;
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        hr = moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag));
        if (FAILED(hr)) break;
        win::Variant clsidText, name;
        CLSID clsid;
        if (!ReadBagText(bag.Get(), L"CLSID", clsidText) || FAILED(::CLSIDFromString(clsidText.Bstr(), &clsid)))
            continue;
        WCHAR szText[259];
        ::lstrcpynW(szText, ReadBagText(bag.Get(), L"FriendlyName", name) ? name.Bstr() : clsidText.Bstr(), 259);
        AddListBoxItemWithClsid(szText, &clsid, pListBox);
    }
    return hr;
}

HRESULT ListDevicesWithClsid(IEnumMoniker* pEnumMoniker, CListBox* pListBox) {
    const TraceScope trace("ListDevicesWithClsid");
    if (!pEnumMoniker) {
        AddListBoxItem(kNoEntries, 0, pListBox);
        return S_FALSE;
    }
    HRESULT hr = S_OK;
    ComPtr<IMoniker> moniker;
    while (pEnumMoniker->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag)))) continue;
        win::Variant name, clsidText;
        VARIANT* pVar = name.Receive();
        pVar->vt = VT_BSTR;
        hr = bag->Read(L"FriendlyName", pVar, nullptr);
        if (FAILED(hr) || !name.IsBstr()) continue;
        pVar = clsidText.Receive();
        pVar->vt = VT_BSTR;
        hr = bag->Read(L"CLSID", pVar, nullptr);
        CLSID clsid;
        if (FAILED(hr) || !clsidText.IsBstr() || FAILED(::CLSIDFromString(clsidText.Bstr(), &clsid))) continue;
        AddListBoxItemWithClsid(name.Bstr(), &clsid, pListBox);
    }
    return hr;
}

HRESULT ListSelectedFilterPins(IFilterGraph* pGraph, CListBox* pFilterList, CListBox* pInputList,
                               CListBox* pOutputList) {
    const TraceScope trace("ListSelectedFilterPins");
    CString strName;
    const int nSel = pFilterList->GetCurSel();
    if (nSel >= 0) pFilterList->GetText(nSel, strName);
    const ComPtr<IBaseFilter> filter = FindFilterNamed(pGraph, strName);
    if (!filter) return E_UNEXPECTED;
    HRESULT hr = ListFilterPins(filter.Get(), PINDIR_INPUT, pInputList);
    if (SUCCEEDED(hr)) hr = ListFilterPins(filter.Get(), PINDIR_OUTPUT, pOutputList);
    return hr;
}

HRESULT ListCategoryDevices(ICreateDevEnum* pDevEnum, REFCLSID clsidCategory, CListBox* pListBox) {
    const TraceScope trace("ListCategoryDevices");
    return ListCategory(pDevEnum, clsidCategory, pListBox, ListDevicesWithClsid);
}
