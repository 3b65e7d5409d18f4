#include "VideoMediaTypes.h"

#include <cstdlib>

namespace testbed {

namespace {

const LONGLONG kUnitsPerSecond = 10000000;

DWORD BitRate(const VideoFormat& format, REFERENCE_TIME interval) {
    return static_cast<DWORD>(static_cast<LONGLONG>(format.ImageSize()) * 8 * kUnitsPerSecond / interval);
}

}  // namespace

VIDEOINFOHEADER VideoMediaTypes::VideoInfo(const VideoFormat& format, REFERENCE_TIME interval) {
    if (interval == 0) interval = format.defaultInterval;
    VIDEOINFOHEADER info = {};
    info.dwBitRate = BitRate(format, interval);
    info.AvgTimePerFrame = interval;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = format.width;
    info.bmiHeader.biHeight = format.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = format.BitCount();
    info.bmiHeader.biCompression = format.FourCC();
    info.bmiHeader.biSizeImage = format.ImageSize();
    return info;
}

AM_MEDIA_TYPE VideoMediaTypes::MediaType(const VideoFormat& format, VIDEOINFOHEADER* info) {
    AM_MEDIA_TYPE type = {};
    type.majortype = MEDIATYPE_Video;
    type.subtype = format.Subtype();
    const bool fixed = format.encoding == FrameEncoding::Yuy2;
    type.bFixedSizeSamples = fixed ? TRUE : FALSE;
    type.bTemporalCompression = FALSE;
    type.lSampleSize = fixed ? format.ImageSize() : 0;
    type.formattype = FORMAT_VideoInfo;
    type.cbFormat = sizeof(VIDEOINFOHEADER);
    type.pbFormat = reinterpret_cast<BYTE*>(info);
    return type;
}

VIDEO_STREAM_CONFIG_CAPS VideoMediaTypes::Caps(const VideoFormat& format) {
    VIDEO_STREAM_CONFIG_CAPS caps = {};
    caps.guid = FORMAT_VideoInfo;
    const SIZE size = {format.width, format.height};
    caps.InputSize = size;
    caps.MinCroppingSize = size;
    caps.MaxCroppingSize = size;
    caps.CropGranularityX = 1;
    caps.CropGranularityY = 1;
    caps.CropAlignX = 1;
    caps.CropAlignY = 1;
    caps.MinOutputSize = size;
    caps.MaxOutputSize = size;
    caps.OutputGranularityX = 1;
    caps.OutputGranularityY = 1;
    caps.MinFrameInterval = format.minInterval;
    caps.MaxFrameInterval = format.maxInterval;
    caps.MinBitsPerSecond = static_cast<LONG>(BitRate(format, format.maxInterval));
    caps.MaxBitsPerSecond = static_cast<LONG>(BitRate(format, format.minInterval));
    return caps;
}

bool VideoMediaTypes::Match(const std::vector<VideoFormat>& formats, const AM_MEDIA_TYPE& requested, size_t* index,
                            REFERENCE_TIME* interval) {
    if (requested.majortype != MEDIATYPE_Video && requested.majortype != GUID_NULL) return false;
    if (requested.formattype != FORMAT_VideoInfo || requested.cbFormat < sizeof(VIDEOINFOHEADER) ||
        !requested.pbFormat)
        return false;
    const VIDEOINFOHEADER* info = reinterpret_cast<const VIDEOINFOHEADER*>(requested.pbFormat);
    if (info->bmiHeader.biHeight <= 0) return false;
    for (size_t i = 0; i < formats.size(); ++i) {
        const VideoFormat& f = formats[i];
        if (requested.subtype != f.Subtype() || info->bmiHeader.biWidth != f.width ||
            info->bmiHeader.biHeight != f.height)
            continue;
        const REFERENCE_TIME asked = info->AvgTimePerFrame;
        if (asked != 0 && (asked < f.minInterval || asked > f.maxInterval)) return false;
        *index = i;
        *interval = asked == 0 ? f.defaultInterval : asked;
        return true;
    }
    return false;
}

}  // namespace testbed
