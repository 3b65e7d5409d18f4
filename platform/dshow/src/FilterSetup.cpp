// One filter's entry with the filter mapper, from its set-up record.
#include <windows.h>
#include <dshow.h>

#include "dshow/CFactoryTemplate.h"

namespace {

// The mappers answer file-not-found for an entry that is not there: nothing to remove.
HRESULT FileNotFoundIsFine(HRESULT hr) {
    return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ? S_OK : hr;
}

}  // namespace

HRESULT AMovieSetupRegisterFilter2(const AMOVIESETUP_FILTER* pSetup, IFilterMapper2* pMapper2, BOOL bRegister) {
    if (!pSetup || !pMapper2) return E_POINTER;
    // NULL category: the default DirectShow filter category.
    HRESULT hr = pMapper2->UnregisterFilter(nullptr, nullptr, *pSetup->clsID);
    if (bRegister) {
        REGFILTER2 rf2 = {};
        rf2.dwVersion = 1;
        rf2.dwMerit = pSetup->dwMerit;
        rf2.cPins = pSetup->nPins;
        rf2.rgPins = pSetup->lpPin;
        hr = pMapper2->RegisterFilter(*pSetup->clsID, pSetup->strName, nullptr, nullptr, nullptr, &rf2);
    }
    return FileNotFoundIsFine(hr);
}

HRESULT AMovieSetupRegisterFilter(const AMOVIESETUP_FILTER* pSetup, IFilterMapper* pMapper, BOOL bRegister) {
    if (!pSetup || !pMapper) return E_POINTER;
    HRESULT hr = pMapper->UnregisterFilter(*pSetup->clsID);
    if (!bRegister) return FileNotFoundIsFine(hr);
    hr = pMapper->RegisterFilter(*pSetup->clsID, pSetup->strName, pSetup->dwMerit);
    for (UINT p = 0; SUCCEEDED(hr) && p < pSetup->nPins; ++p) {
        const AMOVIESETUP_PIN& pin = pSetup->lpPin[p];
        hr = pMapper->RegisterPin(*pSetup->clsID, pin.strName, pin.bRendered, pin.bOutput, pin.bZero, pin.bMany,
                                  pin.clsConnectsToFilter ? *pin.clsConnectsToFilter : CLSID_NULL,
                                  const_cast<LPWSTR>(pin.strConnectsToPin));
        for (UINT t = 0; SUCCEEDED(hr) && t < pin.nMediaTypes; ++t)
            hr = pMapper->RegisterPinType(*pSetup->clsID, pin.strName, *pin.lpMediaType[t].clsMajorType,
                                          *pin.lpMediaType[t].clsMinorType);
    }
    return FileNotFoundIsFine(hr);
}
