// tbaudio.ax: the simulated microphone's module.
#include <windows.h>
#include <dshow.h>

#include <dshow/CFactoryTemplate.h>

#include "AudioSourceFilter.h"
#include "TestbedIds.h"

CFactoryTemplate g_Templates[] = {
    {L"Glimmora Testbed Microphone", &testbed::CLSID_TestbedAudioSource, testbed::AudioSourceFilter::CreateInstance,
     nullptr, nullptr},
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
