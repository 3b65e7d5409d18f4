// Registration of a filter set-up record with both filter mappers: IFilterMapper2 (what
// registration uses) and the older IFilterMapper it falls back to. Uses a class id of its own
// and removes what it wrote.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <win/ComInit.h>
#include <win/UniqueRegKey.h>
#include <win/Variant.h>

#include "dshow/CFactoryTemplate.h"

using Microsoft::WRL::ComPtr;

namespace {

// {5E6B3F0D-3C1D-4E5B-9A0E-1D2C3B4A5F63}, never a real class.
const CLSID CLSID_SetupProbe = {0x5e6b3f0d, 0x3c1d, 0x4e5b, {0x9a, 0x0e, 0x1d, 0x2c, 0x3b, 0x4a, 0x5f, 0x63}};
const wchar_t kProbe[] = L"{5E6B3F0D-3C1D-4E5B-9A0E-1D2C3B4A5F63}";

const AMOVIESETUP_MEDIATYPE kTypes = {&MEDIATYPE_Video, &MEDIASUBTYPE_YUY2};
const AMOVIESETUP_PIN kPins[] = {
    {const_cast<LPWSTR>(L"In"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, L"Out", 1, &kTypes},
    {const_cast<LPWSTR>(L"Out"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, L"In", 1, &kTypes},
};
const AMOVIESETUP_FILTER kSetup = {&CLSID_SetupProbe, L"Setup Probe", MERIT_DO_NOT_USE + 1, 2, kPins};

bool KeyExists(const std::wstring& key) {
    win::UniqueRegKey k;
    return ::RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, k.Put()) == ERROR_SUCCESS;
}

// Whether IFilterMapper2 finds the probe among YUY2-in, YUY2-out filters of at least `merit`.
bool Listed(IFilterMapper2* mapper, DWORD merit) {
    GUID types[2] = {MEDIATYPE_Video, MEDIASUBTYPE_YUY2};
    ComPtr<IEnumMoniker> e;
    if (FAILED(mapper->EnumMatchingFilters(&e, 0, FALSE, merit, TRUE, 1, types, nullptr, nullptr, FALSE, TRUE, 1,
                                           types, nullptr, nullptr)))
        return false;
    ComPtr<IMoniker> m;
    while (e->Next(1, m.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        if (FAILED(m->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag)))) continue;
        win::Variant v;
        if (SUCCEEDED(bag->Read(L"CLSID", v.Receive(), nullptr)) && v.IsBstr() && _wcsicmp(v.Bstr(), kProbe) == 0)
            return true;
    }
    return false;
}

}  // namespace

TEST(FilterSetupTest, RegistersThroughFilterMapper2) {
    win::ComInit com;
    ComPtr<IFilterMapper2> mapper;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mapper)));
    ASSERT_EQ(S_OK, AMovieSetupRegisterFilter2(&kSetup, mapper.Get(), TRUE));
    ASSERT_EQ(S_OK, AMovieSetupRegisterFilter2(&kSetup, mapper.Get(), TRUE));
    EXPECT_TRUE(Listed(mapper.Get(), MERIT_DO_NOT_USE + 1));
    EXPECT_FALSE(Listed(mapper.Get(), MERIT_DO_NOT_USE + 2)) << "registered with its own merit";
    EXPECT_EQ(S_OK, AMovieSetupRegisterFilter2(&kSetup, mapper.Get(), FALSE));
    EXPECT_FALSE(Listed(mapper.Get(), MERIT_DO_NOT_USE));
    EXPECT_EQ(S_OK, AMovieSetupRegisterFilter2(&kSetup, mapper.Get(), FALSE)) << "a missing entry is no failure";
}

TEST(FilterSetupTest, FallsBackToTheOlderFilterMapper) {
    win::ComInit com;
    ComPtr<IFilterMapper> mapper;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mapper)));
    ASSERT_EQ(S_OK, AMovieSetupRegisterFilter(&kSetup, mapper.Get(), TRUE));
    const std::wstring pins = std::wstring(L"CLSID\\") + kProbe + L"\\Pins\\";
    EXPECT_TRUE(KeyExists(pins + L"In"));
    EXPECT_TRUE(KeyExists(pins + L"Out"));
    EXPECT_EQ(S_OK, AMovieSetupRegisterFilter(&kSetup, mapper.Get(), FALSE));
    EXPECT_FALSE(KeyExists(pins + L"In"));
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kProbe).c_str());
}
