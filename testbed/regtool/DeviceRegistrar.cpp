#include "DeviceRegistrar.h"

#include <dshow.h>
#include <shlwapi.h>
#include <wrl/client.h>

#include <glimmora/PauseAudio.h>
#include <win/ComClassKey.h>
#include <win/UniqueRegKey.h>
#include <win/Variant.h>

#include <cwchar>
#include <vector>

#include "ShellStandinRegistrar.h"
#include "StandinRegistrar.h"
#include "TestbedIds.h"

using Microsoft::WRL::ComPtr;

namespace testbed {

const wchar_t* const DeviceRegistrar::kCameraModule = L"tbcamera.ax";
const wchar_t* const DeviceRegistrar::kAudioModule = L"tbaudio.ax";
const wchar_t* const DeviceRegistrar::kPauseAudioModule = L"mura.ax";
const wchar_t* const DeviceRegistrar::kStandinsModule = standins::StandinRegistrar::kModuleName;

namespace {

enum class Group { Camera, Audio, PauseAudio };

struct ClassEntry {
    const CLSID* clsid;
    const wchar_t* const* module;
    const wchar_t* name;
    Group group;
};

const ClassEntry kClasses[] = {
    {&kKsProxyClassId, &DeviceRegistrar::kCameraModule, L"Glimmora Testbed Camera (kernel-streaming proxy)",
     Group::Camera},
    {&CLSID_TestbedCamera, &DeviceRegistrar::kCameraModule, L"Glimmora Testbed Camera", Group::Camera},
    {&CLSID_TestbedCameraPage, &DeviceRegistrar::kCameraModule, L"Glimmora Testbed Camera Page", Group::Camera},
    {&CLSID_TestbedAudioSource, &DeviceRegistrar::kAudioModule, L"Glimmora Testbed Microphone", Group::Audio},
    {&CLSID_PauseAudio, &DeviceRegistrar::kPauseAudioModule, L"Pause Audio", Group::PauseAudio},
};

const GUID* const kCategories[] = {&CLSID_VideoInputDeviceCategory, &CLSID_AudioInputDeviceCategory};

std::wstring GuidText(REFGUID guid) {
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return text;
}

std::wstring HresultText(HRESULT hr) {
    wchar_t text[16];
    _snwprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    text[15] = 0;
    return text;
}

HRESULT Fail(std::wstring* error, const std::wstring& what, HRESULT hr) {
    if (error) *error = what + L" (" + HresultText(hr) + L")";
    return hr;
}

// Removes the class only when one of the test bed's modules serves it.
HRESULT UnregisterClass(const ClassEntry& entry) {
    wchar_t server[MAX_PATH];
    const LSTATUS status = win::ReadInprocServer(*entry.clsid, server);
    if (status == ERROR_FILE_NOT_FOUND) return S_OK;
    if (status != ERROR_SUCCESS || ::lstrcmpiW(::PathFindFileNameW(server), *entry.module) != 0) return S_FALSE;
    return win::DeleteClassKey(*entry.clsid);
}

std::wstring InstanceKeyPath(REFGUID category, const std::wstring& instance) {
    return L"CLSID\\" + GuidText(category) + L"\\Instance\\" + instance;
}

HRESULT WriteProperty(IPropertyBag* bag, const wchar_t* name, const std::wstring& value) {
    win::Variant variant(value.c_str());
    if (!variant.IsBstr()) return E_OUTOFMEMORY;
    return bag->Write(name, variant.Get());
}

HRESULT CreateMapper(ComPtr<IFilterMapper2>* mapper) {
    return ::CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(mapper->GetAddressOf()));
}

// A capture device in a device category: one output pin of the capture category with one type.
HRESULT RegisterCaptureFilter(REFCLSID classId, const wchar_t* friendlyName, REFCLSID category, const wchar_t* instance,
                              REFGUID majorType, REFGUID subType, ComPtr<IMoniker>* moniker) {
    ComPtr<IFilterMapper2> mapper;
    HRESULT hr = CreateMapper(&mapper);
    if (FAILED(hr)) return hr;

    const REGPINTYPES type = {&majorType, &subType};
    REGFILTERPINS2 pin = {};
    pin.dwFlags = REG_PINFLAG_B_OUTPUT;
    pin.cInstances = 1;
    pin.nMediaTypes = 1;
    pin.lpMediaType = &type;
    pin.clsPinCategory = &PIN_CATEGORY_CAPTURE;
    REGFILTER2 filter = {};
    filter.dwVersion = 2;
    filter.dwMerit = MERIT_DO_NOT_USE;
    filter.cPins2 = 1;
    filter.rgPins2 = &pin;
    return mapper->RegisterFilter(classId, friendlyName, moniker->ReleaseAndGetAddressOf(), &category, instance,
                                  &filter);
}

}  // namespace

DeviceRegistrar::DeviceRegistrar(std::wstring moduleFolder) : m_moduleFolder(std::move(moduleFolder)) {}

HRESULT DeviceRegistrar::Install(const Scenario& scenario, std::wstring* error) {
    for (const ClassEntry& entry : kClasses) {
        const std::wstring path = m_moduleFolder + *entry.module;
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return Fail(error, L"missing component " + path, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    }
    HRESULT hr = RemoveDevices(error);
    if (FAILED(hr)) return hr;

    for (const ClassEntry& entry : kClasses) {
        if (entry.group == Group::PauseAudio && !scenario.pauseAudio) {
            hr = UnregisterClass(entry);
        } else {
            hr = win::RegisterInprocClass(*entry.clsid, entry.name, (m_moduleFolder + *entry.module).c_str());
        }
        if (FAILED(hr)) return Fail(error, L"cannot register class " + GuidText(*entry.clsid), hr);
    }
    for (const CameraRegistration& camera : scenario.CameraRegistrations()) {
        hr = RegisterCamera(camera, error);
        if (FAILED(hr)) return hr;
    }
    if (scenario.audio) {
        hr = RegisterMicrophone(error);
        if (FAILED(hr)) return hr;
    }
    standins::StandinRegistrar standinRegistrar(m_moduleFolder + kStandinsModule);
    shellnotify::ShellStandinRegistrar shellRegistrar(m_moduleFolder);
    if (scenario.standins) {
        hr = standinRegistrar.Install(scenario.vmr9, error);
        return FAILED(hr) ? hr : shellRegistrar.Install(error);
    }
    hr = standins::StandinRegistrar::Installed() ? standinRegistrar.Uninstall(error) : S_OK;
    return FAILED(hr) ? hr : shellRegistrar.Uninstall(error);
}

HRESULT DeviceRegistrar::Uninstall(std::wstring* error) {
    HRESULT hr = RemoveDevices(error);
    if (FAILED(hr)) return hr;
    for (const ClassEntry& entry : kClasses) {
        hr = UnregisterClass(entry);
        if (FAILED(hr)) return Fail(error, L"cannot remove class " + GuidText(*entry.clsid), hr);
    }
    if (standins::StandinRegistrar::Installed()) {
        hr = standins::StandinRegistrar(m_moduleFolder + kStandinsModule).Uninstall(error);
        if (FAILED(hr)) return hr;
    }
    return shellnotify::ShellStandinRegistrar(m_moduleFolder).Uninstall(error);
}

HRESULT DeviceRegistrar::RemoveDevices(std::wstring* error) {
    ComPtr<IFilterMapper2> mapper;
    HRESULT hr = CreateMapper(&mapper);
    if (FAILED(hr)) return Fail(error, L"no filter mapper", hr);

    const std::wstring prefix = Scenario::kInstancePrefix;
    for (const GUID* category : kCategories) {
        const std::wstring instances = L"CLSID\\" + GuidText(*category) + L"\\Instance";
        win::UniqueRegKey key;
        if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, instances.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
            continue;
        std::vector<std::wstring> ours;
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = 256;
            LSTATUS status = ::RegEnumKeyExW(key.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS) break;
            if (status == ERROR_SUCCESS && std::wstring(name, length).compare(0, prefix.size(), prefix) == 0)
                ours.emplace_back(name, length);
        }
        key.Reset();
        for (const std::wstring& instance : ours) {
            // Through the filter mapper where the entry names its class; a damaged entry goes directly.
            wchar_t clsidText[40] = {};
            DWORD size = sizeof(clsidText) - sizeof(wchar_t);
            CLSID clsid;
            if (::RegGetValueW(HKEY_CLASSES_ROOT, InstanceKeyPath(*category, instance).c_str(), L"CLSID",
                               RRF_RT_REG_SZ, nullptr, clsidText, &size) == ERROR_SUCCESS &&
                SUCCEEDED(::CLSIDFromString(clsidText, &clsid)) &&
                SUCCEEDED(mapper->UnregisterFilter(category, instance.c_str(), clsid)))
                continue;
            LSTATUS status = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, InstanceKeyPath(*category, instance).c_str());
            if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
                return Fail(error, L"cannot remove device " + instance, HRESULT_FROM_WIN32(status));
        }
    }
    return S_OK;
}

HRESULT DeviceRegistrar::RegisterCamera(const CameraRegistration& camera, std::wstring* error) {
    ComPtr<IMoniker> moniker;
    HRESULT hr = RegisterCaptureFilter(camera.classId, camera.friendlyName.c_str(), CLSID_VideoInputDeviceCategory,
                                       camera.instanceName.c_str(), MEDIATYPE_Video, MEDIASUBTYPE_YUY2, &moniker);
    if (FAILED(hr) || !moniker) return Fail(error, L"cannot register " + camera.instanceName, FAILED(hr) ? hr : E_FAIL);

    ComPtr<IPropertyBag> bag;
    hr = moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag));
    if (SUCCEEDED(hr)) hr = WriteProperty(bag.Get(), L"DevicePath", camera.devicePath);
    if (SUCCEEDED(hr) && !camera.optionsText.empty())
        hr = WriteProperty(bag.Get(), kOptionsProperty, camera.optionsText);
    if (FAILED(hr)) return Fail(error, L"cannot write the properties of " + camera.instanceName, hr);

    if (!camera.hasFriendlyName) {
        // A property bag cannot delete a value: remove it where the filter mapper keeps it.
        win::UniqueRegKey key;
        LSTATUS status = ::RegOpenKeyExW(HKEY_CLASSES_ROOT,
                                         InstanceKeyPath(CLSID_VideoInputDeviceCategory, camera.instanceName).c_str(),
                                         0, KEY_SET_VALUE, key.Put());
        if (status == ERROR_SUCCESS) status = ::RegDeleteValueW(key.Get(), L"FriendlyName");
        if (status != ERROR_SUCCESS)
            return Fail(error, L"cannot remove the friendly name of " + camera.instanceName,
                        HRESULT_FROM_WIN32(status));
    }
    return S_OK;
}

HRESULT DeviceRegistrar::RegisterMicrophone(std::wstring* error) {
    ComPtr<IMoniker> moniker;
    HRESULT hr = RegisterCaptureFilter(CLSID_TestbedAudioSource, Scenario::kAudioFriendlyName,
                                       CLSID_AudioInputDeviceCategory, Scenario::kAudioInstanceName, MEDIATYPE_Audio,
                                       MEDIASUBTYPE_PCM, &moniker);
    if (FAILED(hr)) return Fail(error, L"cannot register the microphone", hr);
    return S_OK;
}

HRESULT DeviceRegistrar::List(std::wstring* text) {
    ComPtr<ICreateDevEnum> devices;
    HRESULT hr = ::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices));
    if (FAILED(hr)) return hr;
    const struct {
        const GUID* category;
        const wchar_t* name;
    } categories[] = {{&CLSID_VideoInputDeviceCategory, L"video"}, {&CLSID_AudioInputDeviceCategory, L"audio"}};
    for (const auto& category : categories) {
        ComPtr<IEnumMoniker> monikers;
        hr = devices->CreateClassEnumerator(*category.category, &monikers, 0);
        if (FAILED(hr)) return hr;
        if (hr != S_OK) continue;  // S_FALSE: the category is empty
        ComPtr<IMoniker> moniker;
        for (int index = 1; monikers->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK; ++index) {
            ComPtr<IPropertyBag> bag;
            if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag)))) continue;
            auto read = [&](const wchar_t* name) {
                win::Variant value;
                value.Receive()->vt = VT_BSTR;
                return SUCCEEDED(bag->Read(name, value.Get(), nullptr)) && value.IsBstr()
                           ? std::wstring(value.Bstr())
                           : std::wstring(L"-");
            };
            *text += std::wstring(category.name) + L" " + std::to_wstring(index) + L": " + read(L"FriendlyName") +
                     L" | " + read(L"DevicePath") + L" | " + read(L"CLSID") + L" | " + read(kOptionsProperty) + L"\n";
        }
    }
    return S_OK;
}

}  // namespace testbed
