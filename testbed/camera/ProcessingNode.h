// ProcessingNode: the node object of the camera's video processing unit, handed out by
// IKsTopologyInfo::CreateNodeInstance. Its IVideoProcAmp reaches the same video processing
// amplifier as the filter's IAMVideoProcAmp. It keeps the camera's hardware alive by itself,
// so it may outlive the filter. Any thread.
#pragma once

#include <windows.h>

#include <dshow/CUnknown.h>
#include <sdk/vidcap.h>

#include <memory>

#include "SharedCameraHardware.h"

namespace testbed {

class ProcessingNode : public CUnknown, public IVideoProcAmp {
public:
    static HRESULT Create(std::shared_ptr<SharedCameraHardware> hardware, REFIID iid, void** ppv);

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

#define TESTBED_PROCAMP_PROPERTY(Name)                                                                        \
    STDMETHODIMP get_##Name(LONG* pValue, LONG* pFlags) override;                                          \
    STDMETHODIMP put_##Name(LONG Value, LONG Flags) override;                                              \
    STDMETHODIMP getRange_##Name(LONG* pMin, LONG* pMax, LONG* pSteppingDelta, LONG* pDefault, LONG* pCapsFlag) \
        override;
    TESTBED_PROCAMP_PROPERTY(BacklightCompensation)
    TESTBED_PROCAMP_PROPERTY(Brightness)
    TESTBED_PROCAMP_PROPERTY(ColorEnable)
    TESTBED_PROCAMP_PROPERTY(Contrast)
    TESTBED_PROCAMP_PROPERTY(Gamma)
    TESTBED_PROCAMP_PROPERTY(Saturation)
    TESTBED_PROCAMP_PROPERTY(Sharpness)
    TESTBED_PROCAMP_PROPERTY(WhiteBalance)
    TESTBED_PROCAMP_PROPERTY(Gain)
    TESTBED_PROCAMP_PROPERTY(Hue)
    TESTBED_PROCAMP_PROPERTY(DigitalMultiplier)
    TESTBED_PROCAMP_PROPERTY(PowerlineFrequency)
#undef TESTBED_PROCAMP_PROPERTY
    STDMETHODIMP get_WhiteBalanceComponent(LONG* pValue1, LONG* pValue2, LONG* pFlags) override;
    STDMETHODIMP put_WhiteBalanceComponent(LONG Value1, LONG Value2, LONG Flags) override;
    STDMETHODIMP getRange_WhiteBalanceComponent(LONG* pMin, LONG* pMax, LONG* pSteppingDelta, LONG* pDefault,
                                                LONG* pCapsFlag) override;

private:
    explicit ProcessingNode(std::shared_ptr<SharedCameraHardware> hardware);

    HRESULT GetValue(long property, LONG* value, LONG* flags);
    HRESULT PutValue(long property, LONG value, LONG flags);
    HRESULT GetRange(long property, LONG* min, LONG* max, LONG* step, LONG* defaultValue, LONG* caps);

    std::shared_ptr<SharedCameraHardware> m_hardware;
};

}  // namespace testbed
