// The device list-box helpers: item data ownership, the placeholder of an empty category, the
// device enumerator taken over from the caller, and pins and filters listed by name.
// The framework's header first: it includes the platform headers in the order it needs.
#include "DeviceLists.h"

#include <gtest/gtest.h>
#include <win/ComInit.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

// Counts references; nothing else.
class CountedUnknown : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid != IID_IUnknown) return E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    ULONG refs = 1;
};

// A device enumerator whose categories are all empty (S_FALSE, no moniker enumerator).
class EmptyDevEnum : public ICreateDevEnum {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid != IID_IUnknown && riid != IID_ICreateDevEnum) return E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP CreateClassEnumerator(REFCLSID, IEnumMoniker** ppEnum, DWORD) override {
        *ppEnum = nullptr;
        return S_FALSE;
    }
    ULONG refs = 1;
};

class DeviceListsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(list.CreateEx(0, L"LISTBOX", nullptr, WS_POPUP | LBS_HASSTRINGS | LBS_NOTIFY, 0, 0,
                                  100, 100, nullptr, nullptr));
    }
    void TearDown() override { list.DestroyWindow(); }

    std::vector<std::wstring> Texts() const {
        std::vector<std::wstring> texts;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            texts.push_back(static_cast<const wchar_t*>(text));
        }
        return texts;
    }

    win::ComInit com{COINIT_APARTMENTTHREADED};
    CListBox list;
};

TEST_F(DeviceListsTest, ItemDataGoesToTheFirstEntryOfATextAndIsReleasedOnce) {
    CountedUnknown first, second;
    AddListBoxItem(L"Microphone", reinterpret_cast<DWORD_PTR>(&first), &list);
    AddListBoxItem(L"Microphone", reinterpret_cast<DWORD_PTR>(&second), &list);
    AddListBoxItem(nullptr, 0, &list);
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ(reinterpret_cast<DWORD_PTR>(&second), list.GetItemData(0)) << "the later data lands on the first entry";
    EXPECT_EQ(0u, list.GetItemData(1)) << "the new entry gets none";
    ReleaseListBoxItems(&list);
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(1u, first.refs) << "its entry's data was overwritten: never released";
    EXPECT_EQ(0u, second.refs);
}

TEST_F(DeviceListsTest, EmptyCategoryGivesThePlaceholderAndTakesTheEnumerator) {
    EmptyDevEnum devEnum;
    EXPECT_EQ(S_FALSE, ListCategoryFirstDevice(&devEnum, CLSID_AudioInputDeviceCategory, &list));
    EXPECT_EQ(0u, devEnum.refs) << "the caller's reference was taken over and released";
    EXPECT_EQ(std::vector<std::wstring>{L"<< No entries >>"}, Texts());
    EXPECT_EQ(0u, list.GetItemData(0));
    ReleaseListBoxItems(&list);
    EXPECT_EQ(0, list.GetCount());
}

TEST_F(DeviceListsTest, PinsAndFiltersByName) {
    ComPtr<IFilterGraph> graph;
    ComPtr<IBaseFilter> tee;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(&graph)));
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_SmartTee, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(&tee)));
    ASSERT_EQ(S_OK, graph->AddFilter(tee.Get(), L"Tee"));

    EXPECT_EQ(S_FALSE, ListFilterPins(tee.Get(), PINDIR_INPUT, &list));
    EXPECT_EQ(1, list.GetCount());
    EXPECT_EQ(S_FALSE, ListFilterPins(tee.Get(), PINDIR_OUTPUT, &list));
    EXPECT_EQ(2, list.GetCount()) << "the list is emptied first";
    EXPECT_EQ(E_NOINTERFACE, ListFilterPins(nullptr, PINDIR_INPUT, &list));
    EXPECT_EQ(0, list.GetCount());

    IBaseFilter* found = FindGraphFilterByName(graph.Get(), L"Tee");
    EXPECT_EQ(tee.Get(), found);
    if (found) found->Release();
    EXPECT_EQ(nullptr, FindGraphFilterByName(graph.Get(), L"tee")) << "names compare with case";
    EXPECT_EQ(S_OK, ListGraphFilters(graph.Get(), &list));
    EXPECT_EQ(std::vector<std::wstring>{L"Tee"}, Texts());
    graph->RemoveFilter(tee.Get());
}

}  // namespace
