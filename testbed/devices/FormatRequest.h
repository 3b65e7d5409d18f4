// FormatRequest: what a host last asked of a simulated camera through
// IAMStreamConfig::SetFormat, and what the camera answered. The camera keeps it with its
// hardware state (value "Format Request"), so a test can see the format, frame size and
// biSizeImage an application asked for, also when the camera refused it. Plain data; any thread.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <cstdint>
#include <string>

namespace testbed {

struct FormatRequest {
    static constexpr wchar_t kValueName[] = L"Format Request";

    GUID subtype;
    GUID formatType;
    int32_t width;             // biWidth as asked (0 without a VIDEOINFOHEADER)
    int32_t height;            // biHeight as asked
    uint32_t sizeImage;        // biSizeImage as asked
    int32_t result;            // the HRESULT SetFormat answered
    int64_t avgTimePerFrame;   // AvgTimePerFrame as asked

    static FormatRequest From(const AM_MEDIA_TYPE& requested, HRESULT result);

    // The last request recorded for the camera with this device path; false when there is none.
    static bool ReadFor(const std::wstring& devicePath, FormatRequest* request);
    // Forgets the recorded request of that camera; true when none is left.
    static bool ForgetFor(const std::wstring& devicePath);
};
static_assert(sizeof(FormatRequest) == 56, "FormatRequest is stored as 56 bytes");

}  // namespace testbed
