// DeviceRegistrar: installs, removes and lists the test bed's devices in the Wine prefix. COM
// classes go to HKEY_CLASSES_ROOT\CLSID (the camera also under the kernel-streaming proxy's
// class id); devices go through the filter mapper into the video and audio input categories,
// with "DevicePath" and "TestbedOptions" written through the device's property bag. Only
// devices whose instance name starts with Scenario::kInstancePrefix and classes served by the
// test bed's own modules are ever removed. The platform stand-ins (tbstandins.dll) and the
// shell stand-ins (change notifications, the open handler) are installed or removed with the
// devices (StandinRegistrar, ShellStandinRegistrar). Call from a thread that has entered COM.
#pragma once

#include <windows.h>

#include <string>

#include "Scenario.h"

namespace testbed {

class DeviceRegistrar {
public:
    // moduleFolder: where tbcamera.ax, tbaudio.ax and mura.ax are, with a trailing backslash.
    explicit DeviceRegistrar(std::wstring moduleFolder);

    // Replaces the test bed devices with the scenario's. On failure `error` says what failed.
    HRESULT Install(const Scenario& scenario, std::wstring* error);
    // Removes every test bed device and class registration, and the stand-ins (shell ones too).
    HRESULT Uninstall(std::wstring* error);
    // One line per device of the video and audio input categories, in enumeration order.
    HRESULT List(std::wstring* text);

    static const wchar_t* const kCameraModule;
    static const wchar_t* const kAudioModule;
    static const wchar_t* const kPauseAudioModule;
    static const wchar_t* const kStandinsModule;

private:
    HRESULT RemoveDevices(std::wstring* error);
    HRESULT RegisterCamera(const CameraRegistration& camera, std::wstring* error);
    HRESULT RegisterMicrophone(std::wstring* error);

    std::wstring m_moduleFolder;
};

}  // namespace testbed
