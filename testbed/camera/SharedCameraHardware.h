// SharedCameraHardware: one camera instance's view of its hardware with the lock that
// serialises it. The filter and the node objects it hands out share it, so a node outlives
// nothing it uses. Any thread: Call takes the lock.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <mutex>
#include <new>

#include "CameraHardware.h"

namespace testbed {

class SharedCameraHardware {
public:
    explicit SharedCameraHardware(std::unique_ptr<CameraHardware> hardware) : m_hw(std::move(hardware)) {}

    // Runs `action` (CameraHardware& -> HRESULT) under the lock; no exception leaves it, since
    // the callers are COM methods.
    template <typename Action>
    HRESULT Call(Action&& action) noexcept {
        try {
            std::lock_guard<std::mutex> lock(m_lock);
            return action(*m_hw);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
    }

private:
    std::mutex m_lock;
    std::unique_ptr<CameraHardware> m_hw;
};

}  // namespace testbed
