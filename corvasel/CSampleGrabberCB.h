// CSampleGrabberCB: the still-capture holder. The one instance `cb` is built before the main
// dialog exists and is never destroyed; each graph build records in it the frame size asked of
// the camera (0 x 0 when the camera kept a format it did not describe) and the dialog, each
// snapshot its picture folder and the transient BMP's path.
// Beside it lies the still buffer that the down scaler copies the frame into (pBuffer,
// BufferSize), freed by the dialog's OnClose.
//
// Threads: the user-interface thread.
#pragma once
#include <windows.h>

class CCorvaselDlg;

class CSampleGrabberCB {
public:
    static const UINT kStillBufferSize = 1280 * 1024 * 3;

    CSampleGrabberCB();

    // Turns the snapshot's BMP into the next IMGnnnn.jpg of the picture folder and refreshes the
    // thumbnail strip. The arguments are not used. Returns 0.
    long CopyBitmap(double dblSampleTime, BYTE* pBuffer, long lBufferSize);

    long m_nWidth;
    long m_nHeight;
    CCorvaselDlg* m_pOwner;
    WCHAR m_szImageDir[MAX_PATH];
    WCHAR m_szBmpPath[MAX_PATH];
};

extern CSampleGrabberCB cb;
extern BYTE* pBuffer;
extern UINT BufferSize;

// Index of the first GDI+ image encoder of this MIME type (its class id into *pClsid), or -1.
int FindImageEncoder(LPCWSTR lpszMimeType, CLSID* pClsid);
