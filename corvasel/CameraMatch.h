// The rules by which camera discovery recognises the notebook's camera: which entry of the
// supported-camera list a device path names, and whether a stream capability is a native
// 1280x720 format. Pure functions over texts; any thread.
#pragma once
#include <afx/Afx.h>

#include "glimmora/CameraConfig.h"

// The first entry of glimmora::kSupportedCameras, in list order, whose id text occurs anywhere
// in the text (case-sensitive: callers pass the upper-cased device path); nullptr for none.
const glimmora::SupportedCamera* FindSupportedCameraId(const CString& strDevicePath);

// A capability's frame size as discovery writes it: "%d x %d " with the absolute height
// ("1280 x 720 ").
CString CapabilitySizeText(LONG lWidth, LONG lHeight);

// True when a size text counts as 1280x720: it holds "1280", and the first "720" in it starts
// after its first character (so a portrait "720 x 1280 " does not count).
bool IsNative1280x720(const CString& strSizeText);
