// Registration of pexa.ax the way an installer does it: regsvr32 in the prefix. The fixture
// puts back whatever registration of the class it found.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <ocidl.h>
#include <wrl/client.h>

#include <string>
#include <vector>

#include <win/ComInit.h>
#include <win/UniqueRegKey.h>
#include <win/Variant.h>

#include "FileUtil.h"
#include "ProcessRun.h"
#include "pexa/IDownScaler.h"

using Microsoft::WRL::ComPtr;
using testing_support::RunRegsvr32;
using testing_support::ExeFolder;

namespace {

const wchar_t kClassKey[] = L"CLSID\\{B7732A38-B64B-483D-9A57-7518AE5B7D87}";
const wchar_t kServerKey[] = L"CLSID\\{B7732A38-B64B-483D-9A57-7518AE5B7D87}\\InprocServer32";
const wchar_t kPageKey[] = L"CLSID\\{210BD08E-65E9-491E-9479-C5DE5A4E99FA}";
const wchar_t kPageServerKey[] = L"CLSID\\{210BD08E-65E9-491E-9479-C5DE5A4E99FA}\\InprocServer32";
const wchar_t kMapperKey[] =
    L"CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\{B7732A38-B64B-483D-9A57-7518AE5B7D87}";

bool KeyExists(const wchar_t* key) {
    win::UniqueRegKey k;
    return ::RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, k.Put()) == ERROR_SUCCESS;
}

// The value's bytes, or nothing when it is missing.
std::vector<BYTE> ReadValue(const wchar_t* key, const wchar_t* name, DWORD* pType = nullptr) {
    std::vector<BYTE> data(4096);
    DWORD cb = static_cast<DWORD>(data.size()), type = 0;
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key, name, RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(), &cb) != ERROR_SUCCESS)
        return {};
    data.resize(cb);
    if (pType) *pType = type;
    return data;
}

std::wstring ReadString(const wchar_t* key, const wchar_t* name) {
    std::vector<BYTE> data = ReadValue(key, name);
    if (data.size() < sizeof(wchar_t)) return L"";
    return std::wstring(reinterpret_cast<const wchar_t*>(data.data()));
}

// Filters of the default DirectShow category that name our class, as programs see them.
int CategoryEntries() {
    ComPtr<ICreateDevEnum> devEnum;
    if (FAILED(::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devEnum))))
        return -1;
    ComPtr<IEnumMoniker> monikers;
    if (devEnum->CreateClassEnumerator(CLSID_LegacyAmFilterCategory, &monikers, 0) != S_OK) return 0;
    int count = 0;
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag)))) continue;
        win::Variant v;
        if (SUCCEEDED(bag->Read(L"CLSID", v.Receive(), nullptr)) && v.IsBstr() &&
            _wcsicmp(v.Bstr(), L"{B7732A38-B64B-483D-9A57-7518AE5B7D87}") == 0)
            ++count;
    }
    return count;
}

class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_module = ExeFolder() + L"pexa.ax";
        m_previous = ReadString(kServerKey, nullptr);
    }
    void TearDown() override {
        if (!m_previous.empty())
            RunRegsvr32(L"/s \"" + m_previous + L"\"");
        else
            RunRegsvr32(L"/u /s \"" + m_module + L"\"");
    }
    DWORD Register() { return RunRegsvr32(L"/s \"" + m_module + L"\""); }
    DWORD Unregister() { return RunRegsvr32(L"/u /s \"" + m_module + L"\""); }

    win::ComInit m_com{COINIT_APARTMENTTHREADED};
    std::wstring m_module;
    std::wstring m_previous;
};

}  // namespace

TEST_F(RegistrationTest, RegisteringTwiceLeavesOneEntryThatCreatesTheFilter) {
    ASSERT_EQ(0u, Register());
    ASSERT_EQ(0u, Register());

    EXPECT_EQ(L"Kavrel Down Scaler", ReadString(kClassKey, nullptr));
    EXPECT_EQ(0, _wcsicmp(m_module.c_str(), ReadString(kServerKey, nullptr).c_str()));
    EXPECT_EQ(L"Both", ReadString(kServerKey, L"ThreadingModel"));
    // The property page's class, in the same module; it has no mapper entry.
    EXPECT_EQ(L"Property Page", ReadString(kPageKey, nullptr));
    EXPECT_EQ(0, _wcsicmp(m_module.c_str(), ReadString(kPageServerKey, nullptr).c_str()));
    EXPECT_EQ(L"Both", ReadString(kPageServerKey, L"ThreadingModel"));

    // The mapper's entry: merit MERIT_DO_NOT_USE, an input and an output pin, each of one
    // type GUID_NULL/GUID_NULL (Wine keeps no pin names in it).
    EXPECT_EQ(L"Kavrel Down Scaler", ReadString(kMapperKey, L"FriendlyName"));
    std::vector<BYTE> data = ReadValue(kMapperKey, L"FilterData");
    ASSERT_GE(data.size(), 16u);
    auto dword = [&data](size_t at) { return at + 4 <= data.size() ? *reinterpret_cast<const DWORD*>(&data[at]) : 0xFFFFFFFF; };
    EXPECT_EQ(static_cast<DWORD>(MERIT_DO_NOT_USE), dword(4));
    ASSERT_EQ(2u, dword(8));
    size_t pin = 16;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i == 1 ? static_cast<DWORD>(REG_PINFLAG_B_OUTPUT) : 0u, dword(pin + 4));
        const DWORD types = dword(pin + 12);
        ASSERT_EQ(1u, types);
        const DWORD major = dword(pin + 24 + 8), minor = dword(pin + 24 + 12);
        ASSERT_LE(major + sizeof(GUID), data.size());
        ASSERT_LE(minor + sizeof(GUID), data.size());
        EXPECT_TRUE(*reinterpret_cast<const GUID*>(&data[major]) == GUID_NULL);
        EXPECT_TRUE(*reinterpret_cast<const GUID*>(&data[minor]) == GUID_NULL);
        pin += 24 + 16 * types;
    }
    EXPECT_EQ(1, CategoryEntries());

    // As the application does it: from an apartment-threaded thread, in-process.
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_DownScaler, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&filter)));
    ComPtr<IDownScaler> scaler;
    EXPECT_HRESULT_SUCCEEDED(filter.As(&scaler));
    EXPECT_NE(nullptr, ::GetModuleHandleW(m_module.c_str())) << "the filter runs in this process";
    ComPtr<IPropertyPage> page;
    EXPECT_HRESULT_SUCCEEDED(
        ::CoCreateInstance(CLSID_DownScalerPropertyPage, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&page)));
}

TEST_F(RegistrationTest, AHeldClassObjectKeepsTheModuleLoaded) {
    ASSERT_EQ(0u, Register());
    ComPtr<IClassFactory> factory;
    ASSERT_HRESULT_SUCCEEDED(
        ::CoGetClassObject(CLSID_DownScaler, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(&factory)));
    // Twice: COM may only mark a module on the first call and unload it on the next.
    ::CoFreeUnusedLibrariesEx(0, 0);
    ::CoFreeUnusedLibrariesEx(0, 0);
    ASSERT_NE(nullptr, ::GetModuleHandleW(m_module.c_str())) << "unloaded under a held class object";
    ComPtr<IBaseFilter> filter;
    EXPECT_HRESULT_SUCCEEDED(factory->CreateInstance(nullptr, IID_PPV_ARGS(&filter)));
}

TEST_F(RegistrationTest, UnregisteringRemovesTheClassAndTheMapperEntry) {
    ASSERT_EQ(0u, Register());
    ASSERT_EQ(0u, Unregister());
    EXPECT_FALSE(KeyExists(kClassKey));
    EXPECT_FALSE(KeyExists(kPageKey));
    EXPECT_FALSE(KeyExists(kMapperKey));
    EXPECT_EQ(0, CategoryEntries());
    ComPtr<IBaseFilter> filter;
    EXPECT_EQ(REGDB_E_CLASSNOTREG, ::CoCreateInstance(CLSID_DownScaler, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&filter)));
    EXPECT_EQ(0u, Unregister()) << "unregistering what is not there is no failure";
}
