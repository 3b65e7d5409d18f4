// VideoProcAmpModel: the camera's video processing amplifier (picture settings), shared by the
// filter's IAMVideoProcAmp and the processing node's IVideoProcAmp. Properties 0 to 9 and 13
// (power-line frequency) exist, each with a fixed range, default and capability flags; gain can
// be left out for a personality that lacks it, and a personality may refuse every Set. Values
// and flags are hardware state: they outlive the COM instance. Callers serialise access.
#pragma once

#include <windows.h>

#include <string>

#include "HardwareState.h"

namespace testbed {

struct ProcAmpRange {
    LONG min;
    LONG max;
    LONG step;
    LONG defaultValue;
    LONG caps;          // VideoProcAmp_Flags_Auto and/or _Manual
    LONG defaultFlags;  // flags after power-on
};

class VideoProcAmpModel {
public:
    static constexpr long kPowerlineFrequency = 13;

    VideoProcAmpModel(HardwareState& state, bool hasGain, bool refusesSet = false);

    // True with the range of a property this camera has.
    bool Range(long property, ProcAmpRange* range) const;

    // The IAMVideoProcAmp methods. E_PROP_ID_UNSUPPORTED for a property the camera lacks,
    // E_POINTER for a null out-pointer, E_INVALIDARG for a value outside the range or flags
    // other than one of the capabilities, E_FAIL when the state cannot be stored or the camera
    // refuses every Set (checked after the property exists).
    HRESULT GetRange(long property, LONG* min, LONG* max, LONG* step, LONG* defaultValue, LONG* caps) const;
    HRESULT Get(long property, LONG* value, LONG* flags) const;
    HRESULT Set(long property, LONG value, LONG flags);

    static std::wstring ValueName(long property);

private:
    HardwareState& m_state;
    bool m_hasGain;
    bool m_refusesSet;
};

}  // namespace testbed
