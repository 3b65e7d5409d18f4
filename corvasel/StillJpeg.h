// The last step of a snapshot, apart from the dialog: the transient BMP that the down scaler
// wrote becomes IMGnnnn.jpg in the picture folder, encoded with a GDI+ encoder. The JPEG is
// written under a unique temporary name and then renamed without replacing anything, so a file
// that another program put at the picture's name survives and the picture takes the next free
// number instead; a failure leaves no JPEG and no temporary file behind.
//
// Threads: any thread on which GDI+ has been started (the application's user-interface thread).
#pragma once
#include <windows.h>

enum class StillJpegResult {
    Stored,      // IMGnnnn.jpg written
    NoBitmap,    // the BMP is missing, unreadable or holds no pixels
    NoEncoder,   // no JPEG encoder was found
    NotSaved,    // the encoder or the folder failed (missing, read-only, full)
};

// lpszFolder ends in a backslash. *pnNumber: the number to store under; on Stored, the number
// the picture took (higher when names from it on were taken meanwhile). pEncoder may be null.
StillJpegResult StoreBmpAsJpeg(LPCWSTR lpszBmpPath, LPCWSTR lpszFolder, const CLSID* pEncoder, int* pnNumber);
