// The still writer: one frame of the still buffer as an uncompressed 24-bit bottom-up BMP.
#pragma once
#include <windows.h>

#include "StillFrameInfo.h"

// S_OK when written, and also when the path cannot be created (nobody is told). Never writes
// over an existing file; a failed write removes the partial file. E_FAIL for a NULL Overlay or
// path, E_INVALIDARG for a negative or oversized geometry, E_OUTOFMEMORY.
HRESULT CaptureImageToFile(StillFrameInfo frameInfo, const WCHAR* pszPath);
