// tbstandins.dll: the class objects of the stand-ins and their registration in the test
// prefix under the platform's class ids.
#include <windows.h>
#include <dshow.h>

#include "CSmartTee.h"
#include "dshow/CFactoryTemplate.h"

CFactoryTemplate g_Templates[] = {
    {L"Smart Tee", &CLSID_SmartTee, standins::CSmartTee::CreateInstance, nullptr, nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved) {
    return DllEntryPoint(hInstance, dwReason, lpReserved);
}

STDAPI DllRegisterServer() {
    return E_NOTIMPL;
}

STDAPI DllUnregisterServer() {
    return E_NOTIMPL;
}
