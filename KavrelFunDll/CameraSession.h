// CameraSession: the camera open for the length of one exported call. Opens it (search and
// probe) on construction and closes it on every way out, so no export leaves it open.
// Threads: the caller's; sessions never overlap (the device state is process-wide).
#pragma once

namespace kavrel {

class CameraSession {
public:
    CameraSession();
    ~CameraSession();
    CameraSession(const CameraSession&) = delete;
    CameraSession& operator=(const CameraSession&) = delete;

    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

}  // namespace kavrel
