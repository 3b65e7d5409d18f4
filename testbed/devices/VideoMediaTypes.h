// VideoMediaTypes: the capture pin's media types and stream capabilities for a personality's
// formats, and the test a requested type must pass. A request names the encoding (subtype),
// the frame size and optionally a frame interval; everything a driver derives itself
// (biCompression, biBitCount, biSizeImage, sample size) is taken from the format, because
// hosts hand back what GetFormat gave them with only some fields changed. Stateless.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <vector>

#include "VideoFormat.h"

namespace testbed {

class VideoMediaTypes {
public:
    // The VIDEOINFOHEADER of a format at an interval (0: the format's default).
    static VIDEOINFOHEADER VideoInfo(const VideoFormat& format, REFERENCE_TIME interval);
    // The AM_MEDIA_TYPE of a format, pointing at `info` (not allocated: copy it to hand it out).
    static AM_MEDIA_TYPE MediaType(const VideoFormat& format, VIDEOINFOHEADER* info);
    static VIDEO_STREAM_CONFIG_CAPS Caps(const VideoFormat& format);

    // True when `requested` names one of `formats`: major type video (or none), format type
    // VideoInfo with a complete header, a subtype and size of a format, a positive height, and a
    // frame interval of 0 or within the format's range. `index` and `interval` receive the match
    // (the interval resolved to the default when 0).
    static bool Match(const std::vector<VideoFormat>& formats, const AM_MEDIA_TYPE& requested, size_t* index,
                      REFERENCE_TIME* interval);
};

}  // namespace testbed
