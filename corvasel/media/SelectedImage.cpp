#include "SelectedImage.h"

#include "CDib.h"

CString SelectedImagePath(int nItem, const std::vector<CString>& names, const CString& strImageDir) {
    if (nItem < 0 || nItem >= static_cast<int>(names.size())) return CString();
    return strImageDir + L"\\" + names[static_cast<size_t>(nItem)];
}

bool PaintBmpFile(const CString& strPath, CWnd* pWnd) {
    if (strPath.IsEmpty() || !pWnd || !pWnd->m_hWnd) return false;
    CDib dib;
    try {
        CFile file(strPath, CFile::modeRead);
        dib.Read(&file);
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
    if (!dib.m_pInfo) return false;
    CClientDC dc(pWnd);
    CRect client;
    pWnd->GetClientRect(&client);
    const CRect source(0, 0, dib.m_pInfo->biWidth, dib.m_pInfo->biHeight);
    return dib.Paint(&dc, client, source) != 0;
}
