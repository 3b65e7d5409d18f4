// Helpers shared by the test bed's integration tests: a camera loaded straight from
// tbcamera.ax with a device path of its own (its hardware state removed afterwards), and the
// registration tool run as a child process.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <string>
#include <vector>

#include "GraphUtil.h"
#include "TestbedModule.h"

namespace testbed_test {

// A device path for USB ids ("vid_7b22&pid_1b13") that no other test uses.
std::wstring UniqueDevicePath(const std::wstring& ids);

// A camera of tbcamera.ax loaded with a device path and options, as the device enumerator
// would; its simulated hardware state is removed when the object goes (unless it keeps it).
class ScratchCamera {
public:
    ScratchCamera(const TestbedModule& module, const std::wstring& devicePath, const std::wstring& options = L"",
                  bool removeState = true);
    ~ScratchCamera();
    ScratchCamera(const ScratchCamera&) = delete;
    ScratchCamera& operator=(const ScratchCamera&) = delete;

    HRESULT LoadResult() const { return m_load; }
    IBaseFilter* Filter() const { return m_filter.Get(); }
    template <typename T>
    Microsoft::WRL::ComPtr<T> As() const {
        Microsoft::WRL::ComPtr<T> result;
        if (m_filter) m_filter.As(&result);
        return result;
    }
    // The capture pin (the filter's only output pin).
    Microsoft::WRL::ComPtr<IPin> CapturePin() const;
    const std::wstring& DevicePath() const { return m_path; }
    void Release() { m_filter.Reset(); }

private:
    std::wstring m_path;
    bool m_removeState;
    Microsoft::WRL::ComPtr<IBaseFilter> m_filter;
    HRESULT m_load = E_FAIL;
};

// Removes the simulated hardware state of the camera with this device path.
void RemoveHardwareState(const std::wstring& devicePath);

// Runs testbed_register.exe with these arguments; its exit code, or a negative value when it did not run or end.
int RunRegistrationTool(const std::wstring& arguments);

using dshowtest::FindPin;
std::wstring PinName(IPin* pin);

}  // namespace testbed_test
