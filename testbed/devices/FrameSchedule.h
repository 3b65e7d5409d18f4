// FrameSchedule: when a live source's frames are due, in stream time (100 ns units). Frame k is
// due at origin + k * interval, the origin being the stream time of the first frame. A source
// that fell behind (a busy downstream filter held its buffers) skips the frames whose time has
// passed, as a camera drops them, so numbers stay tied to time. One streaming thread.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <cstdint>

namespace testbed {

struct FrameSlot {
    uint32_t number;
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
};

class FrameSchedule {
public:
    explicit FrameSchedule(REFERENCE_TIME interval);

    // The next frame to send, given the stream time now (the caller waits until its start).
    FrameSlot Next(REFERENCE_TIME now);
    REFERENCE_TIME Interval() const { return m_interval; }

private:
    REFERENCE_TIME m_interval;
    bool m_started = false;
    REFERENCE_TIME m_origin = 0;
    int64_t m_last = -1;
};

}  // namespace testbed
