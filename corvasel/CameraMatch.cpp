#include "CameraMatch.h"

const glimmora::SupportedCamera* FindSupportedCameraId(const CString& strDevicePath) {
    for (const glimmora::SupportedCamera& camera : glimmora::kSupportedCameras)
        if (strDevicePath.Find(camera.idText) >= 0) return &camera;
    return nullptr;
}

CString CapabilitySizeText(LONG lWidth, LONG lHeight) {
    // Unsigned: the absolute value of the smallest LONG does not fit a LONG.
    const unsigned uHeight = lHeight < 0 ? 0u - static_cast<unsigned>(lHeight) : static_cast<unsigned>(lHeight);
    CString strText;
    strText.Format(L"%d x %u ", static_cast<int>(lWidth), uHeight);
    return strText;
}

bool IsNative1280x720(const CString& strSizeText) {
    return strSizeText.Find(L"1280") >= 0 && strSizeText.Find(L"720") > 0;
}
