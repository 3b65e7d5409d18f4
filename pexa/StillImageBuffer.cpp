#include "StillImageBuffer.h"

BYTE g_StillImageBuffer[kStillImageBufferSize];
CCritSec g_csStillImageBuffer;
