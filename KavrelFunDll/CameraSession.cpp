#include "CameraSession.h"

#include "CameraDevice.h"

namespace kavrel {

CameraSession::CameraSession() : m_open(OpenCameraDevice() != 0) {}

CameraSession::~CameraSession() {
    // A failed open has already cleared the state; closing again costs nothing.
    CloseCameraDevice();
}

}  // namespace kavrel
