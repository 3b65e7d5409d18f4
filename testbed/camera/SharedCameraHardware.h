// SharedCameraHardware: one camera instance's view of its hardware with the lock that
// serialises it. The filter and the node objects it hands out share it, so a node outlives
// nothing it uses. Any thread, under `lock`.
#pragma once

#include <memory>
#include <mutex>

#include "CameraHardware.h"

namespace testbed {

struct SharedCameraHardware {
    explicit SharedCameraHardware(std::unique_ptr<CameraHardware> hardware) : hw(std::move(hardware)) {}

    std::mutex lock;
    std::unique_ptr<CameraHardware> hw;
};

}  // namespace testbed
