#include "ProcessingNode.h"

#include <dshow.h>

#include <new>

namespace testbed {

namespace {

// Properties of the kernel-streaming video-processing set without a VideoProcAmpProperty name.
const long kDigitalMultiplier = 10;
const long kWhiteBalanceComponent = 12;
const long kPowerlineFrequency = 13;

}  // namespace

HRESULT ProcessingNode::Create(std::shared_ptr<SharedCameraHardware> hardware, REFIID iid, void** ppv) {
    ProcessingNode* node = new (std::nothrow) ProcessingNode(std::move(hardware));
    if (!node) return E_OUTOFMEMORY;
    node->NonDelegatingAddRef();
    HRESULT hr = node->NonDelegatingQueryInterface(iid, ppv);
    node->NonDelegatingRelease();
    return hr;
}

ProcessingNode::ProcessingNode(std::shared_ptr<SharedCameraHardware> hardware)
    : CUnknown(L"Processing unit", nullptr), m_hardware(std::move(hardware)) {}

HRESULT STDMETHODCALLTYPE ProcessingNode::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IVideoProcAmp) return GetInterface(static_cast<IVideoProcAmp*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT ProcessingNode::GetValue(long property, LONG* value, LONG* flags) {
    return m_hardware->Call([&](CameraHardware& hw) { return hw.ProcAmp().Get(property, value, flags); });
}

HRESULT ProcessingNode::PutValue(long property, LONG value, LONG flags) {
    return m_hardware->Call([&](CameraHardware& hw) { return hw.ProcAmp().Set(property, value, flags); });
}

HRESULT ProcessingNode::GetRange(long property, LONG* min, LONG* max, LONG* step, LONG* defaultValue, LONG* caps) {
    return m_hardware->Call(
        [&](CameraHardware& hw) { return hw.ProcAmp().GetRange(property, min, max, step, defaultValue, caps); });
}

#define TESTBED_PROCAMP_PROPERTY(Name, Property)                                                              \
    STDMETHODIMP ProcessingNode::get_##Name(LONG* pValue, LONG* pFlags) {                                  \
        return GetValue(Property, pValue, pFlags);                                                         \
    }                                                                                                      \
    STDMETHODIMP ProcessingNode::put_##Name(LONG Value, LONG Flags) { return PutValue(Property, Value, Flags); } \
    STDMETHODIMP ProcessingNode::getRange_##Name(LONG* pMin, LONG* pMax, LONG* pSteppingDelta, LONG* pDefault, \
                                                 LONG* pCapsFlag) {                                        \
        return GetRange(Property, pMin, pMax, pSteppingDelta, pDefault, pCapsFlag);                        \
    }
TESTBED_PROCAMP_PROPERTY(BacklightCompensation, VideoProcAmp_BacklightCompensation)
TESTBED_PROCAMP_PROPERTY(Brightness, VideoProcAmp_Brightness)
TESTBED_PROCAMP_PROPERTY(ColorEnable, VideoProcAmp_ColorEnable)
TESTBED_PROCAMP_PROPERTY(Contrast, VideoProcAmp_Contrast)
TESTBED_PROCAMP_PROPERTY(Gamma, VideoProcAmp_Gamma)
TESTBED_PROCAMP_PROPERTY(Saturation, VideoProcAmp_Saturation)
TESTBED_PROCAMP_PROPERTY(Sharpness, VideoProcAmp_Sharpness)
TESTBED_PROCAMP_PROPERTY(WhiteBalance, VideoProcAmp_WhiteBalance)
TESTBED_PROCAMP_PROPERTY(Gain, VideoProcAmp_Gain)
TESTBED_PROCAMP_PROPERTY(Hue, VideoProcAmp_Hue)
TESTBED_PROCAMP_PROPERTY(DigitalMultiplier, kDigitalMultiplier)
TESTBED_PROCAMP_PROPERTY(PowerlineFrequency, kPowerlineFrequency)
#undef TESTBED_PROCAMP_PROPERTY

STDMETHODIMP ProcessingNode::get_WhiteBalanceComponent(LONG* pValue1, LONG*, LONG* pFlags) {
    LONG ignored = 0;
    return GetValue(kWhiteBalanceComponent, pValue1 ? pValue1 : &ignored, pFlags ? pFlags : &ignored);
}

STDMETHODIMP ProcessingNode::put_WhiteBalanceComponent(LONG Value1, LONG, LONG Flags) {
    return PutValue(kWhiteBalanceComponent, Value1, Flags);
}

STDMETHODIMP ProcessingNode::getRange_WhiteBalanceComponent(LONG* pMin, LONG* pMax, LONG* pSteppingDelta,
                                                            LONG* pDefault, LONG* pCapsFlag) {
    return GetRange(kWhiteBalanceComponent, pMin, pMax, pSteppingDelta, pDefault, pCapsFlag);
}

}  // namespace testbed
