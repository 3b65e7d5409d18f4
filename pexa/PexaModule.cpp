// The plug-in's module: its class factory templates (the filter and its property page), the
// filter's registration record, and the exports (numbered in pexa.def). Registration writes
// the COM keys of both classes; only the filter goes to the filter mapper.
#include <windows.h>
#include <dshow.h>

#include "CDownScalerFilter.h"
#include "NullIPProperties.h"
#include "dshow/CFactoryTemplate.h"

namespace {

const AMOVIESETUP_MEDIATYPE kPinTypes = {&GUID_NULL, &GUID_NULL};

const AMOVIESETUP_PIN kPins[] = {
    {const_cast<LPWSTR>(L"Input"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, L"Output", 1, &kPinTypes},
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, L"Input", 1, &kPinTypes},
};

// MERIT_DO_NOT_USE: graph building never picks the filter; programs add it by class id.
const AMOVIESETUP_FILTER kDownScalerSetup = {&CLSID_DownScaler, L"Kavrel Down Scaler", MERIT_DO_NOT_USE, 2, kPins};

}  // namespace

CFactoryTemplate g_Templates[] = {
    {L"Kavrel Down Scaler", &CLSID_DownScaler, CDownScalerFilter::CreateInstance, nullptr, &kDownScalerSetup},
    {L"Property Page", &CLSID_DownScalerPropertyPage, NullIPProperties::CreateInstance, nullptr, nullptr},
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
