// The media library: the clips (AVInnnn.avi in My Videos) and pictures (IMGnnnn.jpg in My
// Pictures) the strip lists, the numbers the next files take, and the one refresh that every
// change of the folders leads to.
#include <cstdlib>

#include "AppGlobals.h"
#include "CorvaselDlg.h"
#include "TraceLog.h"

bool CCorvaselDlg::GetImageFileInformation(CString strFolder, bool bVideo) {
    const CString strPrefix = bVideo ? L"AVI" : L"IMG";
    const CString& strNameFolder = bVideo ? g_strVideoDir : g_strImageDir;
    std::vector<CString> names;
    CString strLastPath;

    CFileFind finder;
    BOOL bMore = finder.FindFile(strFolder + (bVideo ? L"*.AVI" : L"*.JPG"));
    while (bMore) {
        bMore = finder.FindNextFile();
        // A folder that happens to carry such a name is no clip or picture.
        if (finder.IsDirectory()) continue;
        const CString strName = finder.GetFileName();
        if (strName.Left(3) != strPrefix) continue;   // with case: img0001.jpg does not belong
        strLastPath = strNameFolder + strName;
        CFileFind check;
        if (!check.FindFile(strLastPath)) continue;
        names.push_back(strName);
        if (bVideo) TraceLog("CCorvaselDlg::GetImageFileInformation filename=%S", (LPCWSTR)strName);
    }
    finder.Close();

    if (names.empty()) {
        (bVideo ? m_nCapCount : m_nSnapCount) = 0;
        return false;
    }
    // The four characters before the extension: the number's last four digits.
    const int nNumber = ::_wtoi(strLastPath.Mid(strLastPath.GetLength() - 8, 4));
    if (bVideo) {
        if (!m_bFirstScanDone) m_nCapTimes = nNumber + 1;
        // The clip being written is not listed.
        if (m_nCapState == 1) names.pop_back();
        TraceLog("CCorvaselDlg::GetImageFileInformation m_nCapCount=%d", static_cast<int>(names.size()));
        m_nCapCount = static_cast<int>(names.size());
    } else {
        if (!m_bFirstScanDone) m_nSnapTimes = nNumber + 1;
        m_nSnapCount = static_cast<int>(names.size());
    }
    g_VectorImageNames.insert(g_VectorImageNames.end(), names.begin(), names.end());
    return true;
}

int CCorvaselDlg::RefreshImageNames() {
    g_VectorImageNames.clear();
    const bool bClips = GetImageFileInformation(g_strVideoDir, true);
    const bool bPictures = GetImageFileInformation(g_strImageDir, false);
    m_bFirstScanDone = true;
    if (!bClips && !bPictures) {
        m_ListThumbnail.SendMessage(LVM_DELETEALLITEMS);
        return 0;
    }
    return 1;
}

void CCorvaselDlg::OnBnClickedDirectory() {
    if (g_bUpdating) {
        SetTimer(ThumbRetryTimer, 500, nullptr);
        return;
    }
    if (RefreshImageNames() == 0) {
        m_BtnDelete.ModifyStyle(0, WS_DISABLED);
        return;
    }
    StartThumbnailWorker();
    m_BtnDelete.ModifyStyle(WS_DISABLED, 0);

    const int pos = m_ListThumbnail.GetScrollPos(SB_HORZ);
    const UINT selected = LVIS_SELECTED | LVIS_FOCUSED;
    if (m_bSnapping) {
        const int nLast = m_nCapCount + m_nSnapCount - 1;
        m_ListThumbnail.SetFocus();
        m_ListThumbnail.SetItemState(nLast, selected, selected);
        m_ListThumbnail.SendMessage(LVM_SCROLL, static_cast<WPARAM>(-pos), 0);
        m_ListThumbnail.SendMessage(LVM_SCROLL, static_cast<WPARAM>(nLast * 90), 0);
    } else if (m_nCapState == 1 && m_nCapCount >= 1) {
        m_ListThumbnail.SetFocus();
        m_ListThumbnail.SetItemState(m_nCapCount - 1, selected, selected);
        m_ListThumbnail.SendMessage(LVM_SCROLL, static_cast<WPARAM>(-pos), 0);
        m_ListThumbnail.SendMessage(LVM_SCROLL, static_cast<WPARAM>((m_nCapCount - 2) * 90), 0);
    }
}
