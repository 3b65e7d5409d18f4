#include "FormatRequest.h"

#include <win/UniqueRegKey.h>

#include "CameraPersonality.h"
#include "RegistryHardwareState.h"

namespace testbed {

namespace {

// The registry key of the camera's hardware state; empty when the path names no camera.
std::wstring StateKeyFor(const std::wstring& devicePath) {
    CameraPersonality personality;
    if (!CameraPersonality::Parse(devicePath, L"", &personality, nullptr)) return std::wstring();
    return RegistryHardwareState::KeyPathFor(personality.HardwareKey());
}

}  // namespace

FormatRequest FormatRequest::From(const AM_MEDIA_TYPE& requested, HRESULT result) {
    FormatRequest request = {};
    request.subtype = requested.subtype;
    request.formatType = requested.formattype;
    request.result = static_cast<int32_t>(result);
    if (requested.formattype == FORMAT_VideoInfo && requested.pbFormat &&
        requested.cbFormat >= sizeof(VIDEOINFOHEADER)) {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(requested.pbFormat);
        request.width = info->bmiHeader.biWidth;
        request.height = info->bmiHeader.biHeight;
        request.sizeImage = info->bmiHeader.biSizeImage;
        request.avgTimePerFrame = info->AvgTimePerFrame;
    }
    return request;
}

bool FormatRequest::ReadFor(const std::wstring& devicePath, FormatRequest* request) {
    const std::wstring key = StateKeyFor(devicePath);
    if (key.empty() || !request) return false;
    RegistryHardwareState state(HKEY_CURRENT_USER, key);
    return state.Load(kValueName, request, sizeof(*request));
}

bool FormatRequest::ForgetFor(const std::wstring& devicePath) {
    const std::wstring key = StateKeyFor(devicePath);
    if (key.empty()) return false;
    win::UniqueRegKey hkey;
    const LONG open = ::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, hkey.Put());
    if (open == ERROR_FILE_NOT_FOUND) return true;
    if (open != ERROR_SUCCESS) return false;
    const LONG del = ::RegDeleteValueW(hkey.Get(), kValueName);
    return del == ERROR_SUCCESS || del == ERROR_FILE_NOT_FOUND;
}

}  // namespace testbed
