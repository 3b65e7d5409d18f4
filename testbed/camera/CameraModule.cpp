// tbcamera.ax: the simulated camera's module: the camera under the kernel-streaming proxy's
// class id and under its own, and its property page.
#include <windows.h>
#include <dshow.h>

#include <dshow/CFactoryTemplate.h>

#include "CameraFilter.h"
#include "CameraPropertyPage.h"
#include "TestbedIds.h"

using testbed::CameraFilter;
using testbed::CameraPropertyPage;

CFactoryTemplate g_Templates[] = {
    {L"Glimmora Testbed Camera (kernel-streaming proxy)", &testbed::kKsProxyClassId, CameraFilter::CreateAsKsProxy,
     nullptr, nullptr},
    {L"Glimmora Testbed Camera", &testbed::CLSID_TestbedCamera, CameraFilter::CreateAsTestbedCamera, nullptr, nullptr},
    {L"Glimmora Testbed Camera Page", &testbed::CLSID_TestbedCameraPage, CameraPropertyPage::CreateInstance, nullptr,
     nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved) {
    return DllEntryPoint(hInstance, dwReason, lpReserved);
}

STDAPI DllRegisterServer() {
    return AMovieDllRegisterServer2(TRUE);
}

STDAPI DllUnregisterServer() {
    return AMovieDllRegisterServer2(FALSE);
}
