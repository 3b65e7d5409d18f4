#include "VideoProcAmpModel.h"

#include <dshow.h>

#include <cwchar>

namespace testbed {

namespace {

const LONG kAuto = VideoProcAmp_Flags_Auto;
const LONG kManual = VideoProcAmp_Flags_Manual;

// Indexed by property; `caps` 0 marks a property the camera does not have.
const ProcAmpRange kRanges[] = {
    {-64, 64, 1, 8, kManual, kManual},                 // 0 brightness
    {0, 95, 1, 32, kManual, kManual},                  // 1 contrast
    {-40, 40, 1, 2, kManual, kManual},                 // 2 hue
    {0, 100, 1, 64, kManual, kManual},                 // 3 saturation
    {0, 7, 1, 3, kManual, kManual},                    // 4 sharpness
    {100, 300, 1, 120, kManual, kManual},              // 5 gamma
    {0, 1, 1, 1, kManual, kManual},                    // 6 colour enable
    {2800, 6500, 10, 4600, kAuto | kManual, kAuto},    // 7 white balance
    {0, 2, 1, 1, kManual, kManual},                    // 8 backlight compensation
    {0, 100, 1, 16, kManual, kManual},                 // 9 gain
    {0, 0, 0, 0, 0, 0},                                // 10 digital multiplier: none
    {0, 0, 0, 0, 0, 0},                                // 11 digital multiplier limit: none
    {0, 0, 0, 0, 0, 0},                                // 12 white balance component: none
    {0, 2, 1, 2, kManual, kManual},                    // 13 power-line frequency: 0 off, 1 50 Hz, 2 60 Hz
};
const long kRangeCount = static_cast<long>(sizeof(kRanges) / sizeof(kRanges[0]));

struct StoredSetting {
    LONG value;
    LONG flags;
};

}  // namespace

VideoProcAmpModel::VideoProcAmpModel(HardwareState& state, bool hasGain, bool refusesSet)
    : m_state(state), m_hasGain(hasGain), m_refusesSet(refusesSet) {}

bool VideoProcAmpModel::Range(long property, ProcAmpRange* range) const {
    if (property < 0 || property >= kRangeCount || kRanges[property].caps == 0) return false;
    if (property == VideoProcAmp_Gain && !m_hasGain) return false;
    *range = kRanges[property];
    return true;
}

HRESULT VideoProcAmpModel::GetRange(long property, LONG* min, LONG* max, LONG* step, LONG* defaultValue,
                                    LONG* caps) const {
    ProcAmpRange range;
    if (!Range(property, &range)) return E_PROP_ID_UNSUPPORTED;
    if (!min || !max || !step || !defaultValue || !caps) return E_POINTER;
    *min = range.min;
    *max = range.max;
    *step = range.step;
    *defaultValue = range.defaultValue;
    *caps = range.caps;
    return S_OK;
}

HRESULT VideoProcAmpModel::Get(long property, LONG* value, LONG* flags) const {
    ProcAmpRange range;
    if (!Range(property, &range)) return E_PROP_ID_UNSUPPORTED;
    if (!value || !flags) return E_POINTER;
    StoredSetting setting = {range.defaultValue, range.defaultFlags};
    // A stored setting outside the range is not this camera's: power-on values apply.
    StoredSetting stored;
    if (m_state.Load(ValueName(property), &stored, sizeof(stored)) && stored.value >= range.min &&
        stored.value <= range.max && (stored.flags == kAuto || stored.flags == kManual) && (stored.flags & range.caps))
        setting = stored;
    *value = setting.value;
    *flags = setting.flags;
    return S_OK;
}

HRESULT VideoProcAmpModel::Set(long property, LONG value, LONG flags) {
    ProcAmpRange range;
    if (!Range(property, &range)) return E_PROP_ID_UNSUPPORTED;
    if (m_refusesSet) return E_FAIL;
    if ((flags != kAuto && flags != kManual) || !(flags & range.caps)) return E_INVALIDARG;
    StoredSetting setting = {value, flags};
    if (flags == kAuto) {
        // Automatic control ignores the value: the camera keeps the one it has.
        LONG current = 0, currentFlags = 0;
        Get(property, &current, &currentFlags);
        setting.value = current;
    } else if (value < range.min || value > range.max) {
        return E_INVALIDARG;
    }
    return m_state.Store(ValueName(property), &setting, sizeof(setting)) ? S_OK : E_FAIL;
}

std::wstring VideoProcAmpModel::ValueName(long property) {
    wchar_t name[24];
    _snwprintf(name, 24, L"ProcAmp %ld", property);
    name[23] = 0;
    return name;
}

}  // namespace testbed
