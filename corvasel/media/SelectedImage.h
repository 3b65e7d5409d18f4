// The picture an image area shows: the strip's last clicked item, read from the picture folder
// as a BMP file and painted stretched over the area's client rectangle.
//
// Threads: the user-interface thread.
#pragma once
#include <afx/Afx.h>

#include <vector>

// strImageDir + "\" + names[nItem]; empty when nItem names no listed item. The picture folder
// always, whatever the name's kind.
CString SelectedImagePath(int nItem, const std::vector<CString>& names, const CString& strImageDir);

// Reads the BMP file and paints the whole bitmap over the window's client rectangle. False
// when the path is empty, the window has none, or the file cannot be read as a bitmap.
bool PaintBmpFile(const CString& strPath, CWnd* pWnd);
