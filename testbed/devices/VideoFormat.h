// VideoFormat: one stream capability of the simulated camera: encoding, frame size and the
// frame intervals (100 ns units) it can run at.
#pragma once

#include <windows.h>
#include <dshow.h>

namespace testbed {

enum class FrameEncoding { Yuy2, Mjpg };

struct VideoFormat {
    FrameEncoding encoding;
    LONG width;
    LONG height;
    REFERENCE_TIME defaultInterval;
    REFERENCE_TIME minInterval;  // fastest
    REFERENCE_TIME maxInterval;  // slowest

    GUID Subtype() const { return encoding == FrameEncoding::Yuy2 ? MEDIASUBTYPE_YUY2 : MEDIASUBTYPE_MJPG; }
    DWORD FourCC() const {
        return encoding == FrameEncoding::Yuy2 ? MAKEFOURCC('Y', 'U', 'Y', '2') : MAKEFOURCC('M', 'J', 'P', 'G');
    }
    WORD BitCount() const { return encoding == FrameEncoding::Yuy2 ? 16 : 24; }
    // YUY2: the frame's exact size; MJPG: the most a compressed frame may take.
    DWORD ImageSize() const {
        return static_cast<DWORD>(width) * static_cast<DWORD>(height) * (encoding == FrameEncoding::Yuy2 ? 2 : 3);
    }
    bool SameFrame(const VideoFormat& other) const {
        return encoding == other.encoding && width == other.width && height == other.height;
    }
};

}  // namespace testbed
