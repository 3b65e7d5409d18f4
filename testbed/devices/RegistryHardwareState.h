// RegistryHardwareState: a HardwareState kept as REG_BINARY values under one registry key of
// the test prefix, so a camera's state outlives its COM instances and processes, as real
// hardware does. Every call goes to the registry (no cache): two instances, or two processes,
// always see the same state. Any thread.
#pragma once

#include <windows.h>

#include "HardwareState.h"

namespace testbed {

class RegistryHardwareState : public HardwareState {
public:
    RegistryHardwareState(HKEY root, std::wstring keyPath);
    bool Load(const std::wstring& name, void* data, size_t size) override;
    bool Store(const std::wstring& name, const void* data, size_t size) override;

    // The key that holds the state of the camera with this hardware key (CameraPersonality).
    static std::wstring KeyPathFor(const std::wstring& hardwareKey);
    // Forgets the state of every simulated camera (HKEY_CURRENT_USER); true when none is left.
    static bool ResetAll();

private:
    HKEY m_root;
    std::wstring m_keyPath;
};

}  // namespace testbed
