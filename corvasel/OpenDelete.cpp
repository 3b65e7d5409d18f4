// Acting on the thumbnail strip: a double click opens the item's file in the program the shell
// associates with it; the delete button removes the selected files after a question, each by
// renaming it and removing it under its temporary name.
#include <windows.h>

#include <shellapi.h>

#include "AppGlobals.h"
#include "CorvaselDlg.h"
#include "LangText.h"
#include "MediaDelete.h"
#include "MediaFiles.h"
#include "TraceLog.h"
#include "TraceScope.h"
#include "resource.h"

BOOL CCorvaselDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader && pHeader->idFrom == IDC_THUMBNAIL_LIST) {
        // Lines for the user's clicks only: the strip's other notifications come with every
        // paint and every item change.
        if (pHeader->code == NM_DBLCLK) {
            const TraceScope trace("CCorvaselDlg::OnNotify");
            TraceLog("CCorvaselDlg::OnNotify g_bUpdating=%d", g_bUpdating ? 1 : 0);
            if (!g_bUpdating) {
                const int nMark = m_ListThumbnail.GetSelectionMark();
                TraceLog("CCorvaselDlg::OnNotify m_ListThumbnail.GetSelectionMark()=%d", nMark);
                TraceLog("CCorvaselDlg::OnNotify g_VectorImageNames.size()=%d", static_cast<int>(g_VectorImageNames.size()));
                if (nMark >= 0 && nMark < static_cast<int>(g_VectorImageNames.size())) {
                    const CString strPath = MediaFilePath(g_VectorImageNames[nMark], g_strImageDir, g_strVideoDir);
                    if (strPath.Find(L".avi") >= 0 || strPath.Find(L".jpg") >= 0)
                        ::ShellExecuteW(m_hWnd, L"open", strPath, nullptr, nullptr, SW_SHOWNORMAL);
                }
            }
        } else if (pHeader->code == NM_CLICK) {
            const TraceScope trace("CCorvaselDlg::OnNotify");
            m_nClickedItem = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
        } else {
            m_ListThumbnail.PostMessage(WM_VSCROLL, SB_TOP, 0);
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

void CCorvaselDlg::OnBnClickedDelimg() {
    if (m_bEnlarged) return;   // nothing at all, not even a trace line
    const TraceScope trace("CCorvaselDlg::OnBnClickedDelimg");
    m_VectorDelNames.clear();
    const int n = static_cast<int>(m_ListThumbnail.GetSelectedCount());
    if (n <= 0) return;
    int nItem = -1;
    for (int i = 0; i < n; ++i) {
        nItem = m_ListThumbnail.GetNextItem(nItem, LVNI_SELECTED);
        if (nItem < 0) break;
        if (nItem < static_cast<int>(g_VectorImageNames.size())) m_VectorDelNames.push_back(g_VectorImageNames[nItem]);
    }
    const CString strQuestion = n == 1 ? GetLangText(L"DeleteFile", L"Are you sure you want to delete this file?")
                                       : GetLangText(L"DeleteFiles", L"Are you sure you want to delete these files?");
    const CString strCaption = GetLangText(L"ConfirmImageDelete", L"Confirm Image Delete");

    ModifyStyle(0, WS_DISABLED);
    if (::MessageBoxW(nullptr, strQuestion, strCaption, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK) {
        for (const CString& name : m_VectorDelNames)
            DeleteMediaFile(MediaFilePath(name, g_strImageDir, g_strVideoDir), IsClipName(name));
        OnBnClickedDirectory();
    }
    ModifyStyle(WS_DISABLED, 0);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}
