// The application's process-wide objects with constructors, for a test program that links the
// main dialog's code without the application object (whose file defines them in the
// application); the plain ones come with the dialog's objects (AppGlobals.cpp).
#include "AppGlobals.h"
#include "CSampleGrabberCB.h"

CString g_strImageDir;
CString g_strVideoDir;
std::vector<CString> g_VectorImageNames;
CImageList g_ImageList;
CSampleGrabberCB cb;
