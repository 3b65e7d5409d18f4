// Class ids of the test bed's components and the registry places they use. The camera's class
// is also registered under the kernel-streaming proxy's class id, through which Windows exposes
// every camera driver.
#pragma once

#include <windows.h>

namespace testbed {

// {17CCA71B-ECD7-11D0-B908-00A0C9223196}
inline constexpr CLSID kKsProxyClassId = {
    0x17cca71b, 0xecd7, 0x11d0, {0xb9, 0x08, 0x00, 0xa0, 0xc9, 0x22, 0x31, 0x96}};
// {15347AA1-F227-4CA8-9768-558F7DBBE213}: the simulated camera under a class id of its own
inline constexpr CLSID CLSID_TestbedCamera = {
    0x15347aa1, 0xf227, 0x4ca8, {0x97, 0x68, 0x55, 0x8f, 0x7d, 0xbb, 0xe2, 0x13}};
// {5282B7CA-BB58-4DCD-9836-94FF785D0A62}
inline constexpr CLSID CLSID_TestbedCameraPage = {
    0x5282b7ca, 0xbb58, 0x4dcd, {0x98, 0x36, 0x94, 0xff, 0x78, 0x5d, 0x0a, 0x62}};
// {FEC5CE3E-3C8E-43C4-86E8-87B093E903D6}
inline constexpr CLSID CLSID_TestbedAudioSource = {
    0xfec5ce3e, 0x3c8e, 0x43c4, {0x86, 0xe8, 0x87, 0xb0, 0x93, 0xe9, 0x03, 0xd6}};

// Device property-bag value that carries a camera's personality options (CameraOptions text).
inline constexpr wchar_t kOptionsProperty[] = L"TestbedOptions";

// Under HKEY_CURRENT_USER: the simulated hardware's state, one subkey per camera.
inline constexpr wchar_t kHardwareStateKey[] = L"Software\\Glimmora Testbed\\Hardware";

}  // namespace testbed
