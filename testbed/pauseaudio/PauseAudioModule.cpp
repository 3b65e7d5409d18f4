// mura.ax: the test bed's pause-audio filter module, under the maker's class id.
#include <windows.h>
#include <dshow.h>

#include <dshow/CFactoryTemplate.h>

#include "PauseAudioFilter.h"

CFactoryTemplate g_Templates[] = {
    {L"Pause Audio", &CLSID_PauseAudio, testbed::PauseAudioFilter::CreateInstance, nullptr, nullptr},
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
