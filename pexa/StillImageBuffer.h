// The process-wide last-frame buffer shared by every down-scaler filter of the process, and
// its lock. Every copy into or out of the buffer holds g_csStillImageBuffer; it is the
// innermost lock of the filter (after the receive lock and the filter's settings lock).
#pragma once
#include <windows.h>

#include "dshow/CCritSec.h"

const DWORD kStillImageBufferSize = 5242880;

extern BYTE g_StillImageBuffer[kStillImageBufferSize];
extern CCritSec g_csStillImageBuffer;
