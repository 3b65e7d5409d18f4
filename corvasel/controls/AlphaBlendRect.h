// AlphaBlendRect: mixes a rectangle of one device context over a rectangle of another through
// two 32-bit DIB sections: each colour channel becomes (weight x source + (255 - weight) x
// destination) >> 8. The source rectangle is scaled to the destination's size first.
#pragma once
#include <afx/Afx.h>

// FALSE when a bitmap cannot be made or a blit fails; the destination is then not blended.
BOOL AlphaBlendRect(CDC* pDestDC, int xDest, int yDest, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, int nWeight);
