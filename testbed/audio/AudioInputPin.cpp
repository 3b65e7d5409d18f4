#include "AudioInputPin.h"

namespace testbed {

AudioInputPin::AudioInputPin(CBaseFilter* filter, CCritSec* lock, HRESULT* phr, const wchar_t* name)
    : CBasePin(L"Audio input pin", filter, lock, phr, name, PINDIR_INPUT) {}

HRESULT AudioInputPin::CheckMediaType(const CMediaType*) {
    return VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AudioInputPin::GetMediaType(int iPosition, CMediaType*) {
    return iPosition < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}

STDMETHODIMP AudioInputPin::BeginFlush() {
    return S_OK;
}

STDMETHODIMP AudioInputPin::EndFlush() {
    return S_OK;
}

}  // namespace testbed
