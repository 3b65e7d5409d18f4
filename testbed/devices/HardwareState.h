// HardwareState: where a simulated camera keeps what survives its COM instances (registers,
// EEPROM, picture settings): named binary values. A value that was never stored is absent, and
// the device model supplies its power-on or factory default. Implementations serialise their
// own calls; a device keeps no copy, so every instance sees the same hardware.
#pragma once

#include <cstddef>
#include <string>

namespace testbed {

class HardwareState {
public:
    virtual ~HardwareState() = default;
    // True and `size` bytes in `data` when a value of exactly that size is stored.
    virtual bool Load(const std::wstring& name, void* data, size_t size) = 0;
    // False when the value could not be stored.
    virtual bool Store(const std::wstring& name, const void* data, size_t size) = 0;
};

}  // namespace testbed
