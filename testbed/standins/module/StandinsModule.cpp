// tbstandins.dll: the class objects of the stand-ins, and DllRegisterServer /
// DllUnregisterServer, which install them in the test prefix under the platform's class ids
// (VMR-9 made unavailable) and give Wine its own registrations back.
#include <windows.h>
#include <dshow.h>
#include <qedit.h>

#include <win/ComInit.h>

#include "CAviMux.h"
#include "CCaptureGraphBuilder.h"
#include "CColourConverter.h"
#include "CFileWriter.h"
#include "CMediaDet.h"
#include "CMjpegDecompressor.h"
#include "CSmartTee.h"
#include "CVideoRendererDefault.h"
#include "StandinRegistrar.h"
#include "dshow/CFactoryTemplate.h"

using namespace standins;

CFactoryTemplate g_Templates[] = {
    {L"Smart Tee", &CLSID_SmartTee, CSmartTee::CreateInstance, nullptr, nullptr},
    {L"Capture Graph Builder", &CLSID_CaptureGraphBuilder2, CCaptureGraphBuilder::CreateInstance, nullptr, nullptr},
    {L"AVI Mux", &CLSID_AviDest, CAviMux::CreateInstance, nullptr, nullptr},
    {L"File Writer", &CLSID_FileWriter, CFileWriter::CreateInstance, nullptr, nullptr},
    {L"Media Detector", &CLSID_MediaDet, CMediaDet::CreateInstance, nullptr, nullptr},
    {L"MJPEG Decompressor", &CLSID_MjpegDec, CMjpegDecompressor::CreateInstance, nullptr, nullptr},
    {L"Color Space Converter", &CLSID_Colour, CColourConverter::CreateInstance, nullptr, nullptr},
    {L"Video Renderer Default", &CLSID_VideoRendererDefault, CVideoRendererDefault::CreateInstance, nullptr, nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved) {
    return DllEntryPoint(hInstance, dwReason, lpReserved);
}

namespace {

HRESULT ModulePath(std::wstring* path) {
    wchar_t buffer[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(g_hInst, buffer, MAX_PATH);
    if (n == 0) return HRESULT_FROM_WIN32(::GetLastError());
    if (n >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    try {
        path->assign(buffer, n);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT Register(bool bInstall) {
    try {
        std::wstring path;
        HRESULT hr = ModulePath(&path);
        if (FAILED(hr)) return hr;
        win::ComInit com;
        StandinRegistrar registrar(path);
        return bInstall ? registrar.Install(false, nullptr) : registrar.Uninstall(nullptr);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace

STDAPI DllRegisterServer() {
    return Register(true);
}

STDAPI DllUnregisterServer() {
    return Register(false);
}
