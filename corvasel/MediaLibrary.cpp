// The media library: the clips (AVInnnn.avi in My Videos) and pictures (IMGnnnn.jpg in My
// Pictures) the strip lists, the numbers the next files take, and the one refresh that every
// change of the folders leads to.
#include "AppGlobals.h"
#include "CorvaselDlg.h"
#include "MediaFiles.h"
#include "TraceLog.h"
#include "TraceScope.h"

bool CCorvaselDlg::GetImageFileInformation(CString strFolder, bool bVideo) {
    const TraceScope trace("CCorvaselDlg::GetImageFileInformation");
    MediaFolderScan scan = ScanMediaFolder(strFolder, bVideo ? g_strVideoDir : g_strImageDir, bVideo);
    if (bVideo)
        for (const CString& strName : scan.names)
            TraceLog("CCorvaselDlg::GetImageFileInformation filename=%S", (LPCWSTR)strName);

    if (scan.names.empty()) {
        (bVideo ? m_nCapCount : m_nSnapCount) = 0;
        return false;
    }
    const int nNumber = MediaFileNumber(scan.strLastPath);
    if (bVideo) {
        if (!m_bFirstScanDone) m_nCapTimes = nNumber + 1;
        // The clip being written is not listed. It is taken out by its name: with a number
        // chosen past files of other numbers it need not be the last name found.
        if (m_nCapState == 1) {
            CString strRecording;
            strRecording.Format(L"AVI%04d.avi", m_nCapTimes);
            for (auto it = scan.names.begin(); it != scan.names.end(); ++it) {
                if (it->CompareNoCase(strRecording) == 0) {
                    scan.names.erase(it);
                    break;
                }
            }
        }
        TraceLog("CCorvaselDlg::GetImageFileInformation m_nCapCount=%d", static_cast<int>(scan.names.size()));
        m_nCapCount = static_cast<int>(scan.names.size());
    } else {
        if (!m_bFirstScanDone) m_nSnapTimes = nNumber + 1;
        m_nSnapCount = static_cast<int>(scan.names.size());
    }
    g_VectorImageNames.insert(g_VectorImageNames.end(), scan.names.begin(), scan.names.end());
    return true;
}

int CCorvaselDlg::RefreshImageNames() {
    const TraceScope trace("CCorvaselDlg::RefreshImageNames");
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
    TraceLog("CCorvaselDlg::OnBnClickedDirectory[IN] g_bUpdating=%d", g_bUpdating ? 1 : 0);
    const TraceScope trace(nullptr, "CCorvaselDlg::OnBnClickedDirectory[OUT]");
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
