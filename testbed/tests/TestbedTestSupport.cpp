#include "TestbedTestSupport.h"


#include <atomic>

#include "CameraPersonality.h"
#include "FileUtil.h"
#include "ProcessRun.h"
#include "MemoryPropertyBag.h"
#include "RegistryHardwareState.h"
#include "TestbedIds.h"

namespace testbed_test {

std::wstring UniqueDevicePath(const std::wstring& ids) {
    static std::atomic<int> counter{0};
    wchar_t serial[40];
    _snwprintf(serial, 40, L"test&%lx&%d", ::GetCurrentProcessId(), counter++);
    serial[39] = 0;
    return L"\\\\?\\usb#" + ids + L"&mi_00#" + serial + L"#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";
}

void RemoveHardwareState(const std::wstring& devicePath) {
    testbed::CameraPersonality personality;
    std::wstring error;
    if (!testbed::CameraPersonality::Parse(devicePath, L"", &personality, &error)) return;
    ::RegDeleteTreeW(HKEY_CURRENT_USER,
                     testbed::RegistryHardwareState::KeyPathFor(personality.HardwareKey()).c_str());
}

ScratchCamera::ScratchCamera(const TestbedModule& module, const std::wstring& devicePath, const std::wstring& options,
                             bool removeState)
    : m_path(devicePath), m_removeState(removeState) {
    HRESULT hr = module.Create(testbed::kKsProxyClassId, IID_PPV_ARGS(&m_filter));
    if (FAILED(hr)) {
        m_load = hr;
        return;
    }
    Microsoft::WRL::ComPtr<IPersistPropertyBag> persist;
    m_load = m_filter.As(&persist);
    if (FAILED(m_load)) return;
    std::map<std::wstring, std::wstring> values = {{L"DevicePath", devicePath}};
    if (!options.empty()) values[testbed::kOptionsProperty] = options;
    m_load = persist->Load(MemoryPropertyBag::Make(values).Get(), nullptr);
}

ScratchCamera::~ScratchCamera() {
    m_filter.Reset();
    if (m_removeState) RemoveHardwareState(m_path);
}

Microsoft::WRL::ComPtr<IPin> ScratchCamera::CapturePin() const {
    return m_filter ? FindPin(m_filter.Get(), PINDIR_OUTPUT) : nullptr;
}

std::wstring PinName(IPin* pin) {
    PIN_INFO info = {};
    if (FAILED(pin->QueryPinInfo(&info))) return L"";
    if (info.pFilter) info.pFilter->Release();
    return info.achName;
}

int RunRegistrationTool(const std::wstring& arguments) {
    // Negative when the tool could not be started or did not end in time.
    return static_cast<int>(
        testing_support::RunToExit(L"\"" + testing_support::ExeFolder() + L"testbed_register.exe\" " + arguments));
}

}  // namespace testbed_test
