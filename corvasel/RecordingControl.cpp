// Starting and stopping a recording, the record clock that ends its warm-up and watches the
// disk, and the free-space measures of the recording and the snapshot.
#include <shlobj.h>

#include <climits>

#include "AppGlobals.h"
#include "CorvaselDlg.h"
#include "FileNumbers.h"
#include "FreeSpace.h"
#include "LangText.h"
#include "ResolutionCodes.h"
#include "TraceLog.h"
#include "TraceScope.h"
#include "resource.h"

using Microsoft::WRL::ComPtr;

namespace {

const int kRecordMinMB = 1200;
const int kSnapMinMB = 50;
const UINT32 kWarmUpTicks = 3;
const UINT32 kDiskCheckTicks = 5;

CString ClipPath(int nNumber) {
    const TraceScope trace("ClipPath");
    CString path;
    path.Format(L"%sAVI%04d.avi", (LPCWSTR)g_strVideoDir, nNumber);
    return path;
}

bool IsEmptyFile(LPCWSTR lpszPath) {
    const TraceScope trace("IsEmptyFile");
    WIN32_FILE_ATTRIBUTE_DATA data;
    return ::GetFileAttributesExW(lpszPath, GetFileExInfoStandard, &data) && data.nFileSizeHigh == 0 &&
           data.nFileSizeLow == 0;
}

}  // namespace

void CCorvaselDlg::OnBnClickedRecord() {
    if (m_bEnlarged) return;   // nothing at all, not even a trace line
    const TraceScope trace("CCorvaselDlg::OnBnClickedRecord");
    const bool bFull = IsDiskFull();
    TraceLog("CCorvaselDlg::OnBnClickedRecord m_nCapState==%d    IsDiskFull=%d", m_nCapState, bFull ? 1 : 0);

    if (m_nCapState == 0) {
        if (bFull) {
            MessageBox(GetLangText(L"FullDisk0", L"Disk is almost full and can't capture any video."), L"Glimmora", MB_OK);
            return;
        }
        TraceLog("CCorvaselDlg::OnBnClickedRecord >>>>>>>>>>>>>>>> Record Starts <<<<<<<<<<<<<<<");
        m_recordLenthInSec = 0;
        m_nCapState = 1;
        // The folder may have been deleted since start-up; the writer cannot make it, and the
        // recording would then show as running while nothing is written.
        ::SHCreateDirectoryExW(nullptr, g_strVideoDir, nullptr);
        // A clip never replaces a file another program put where the next number would go; the
        // file is created here, so a short clip deleted at the stop is always this one.
        m_nCapTimes = ReserveClipNumber(g_strVideoDir, m_nCapTimes, &m_bClipCreated);
        const CString path = ClipPath(m_nCapTimes);
        if (!m_bClipCreated) TraceLogW(L"CCorvaselDlg::OnBnClickedRecord[ERROR] cannot create %s", (LPCWSTR)path);
        m_BtnRecord.m_nHoverState = 2;
        ClearGraphs();
        InitCaptureGraph(path);
        m_BtnResolution.ModifyStyle(0, WS_DISABLED);
        if (const ResolutionCode* pCode = FindResolutionCode(m_nResolution); pCode && pCode->bRecordable)
            m_BtnResolution.SetBitmaps(pCode->nPressed, pCode->nPressed, pCode->nHover);
        m_BtnResolution.Invalidate(TRUE);
        SetTimer(RecordClockTimer, 1000, nullptr);
    } else if (m_nCapState == 1) {
        TraceLog("CCorvaselDlg::OnBnClickedRecord >>>>>>>>>>>>>>>> Record Stops <<<<<<<<<<<<<<<");
        m_BtnRecord.m_nHoverState = 0;
        KillTimer(RecordClockTimer);
        m_BtnRecord.LoadBitmaps(IDB_RECORD_HOVER, IDB_RECORD);
        m_BtnResolution.ModifyStyle(WS_DISABLED, 0);
        if (const ResolutionCode* pCode = FindResolutionCode(m_nResolution); pCode && pCode->bRecordable)
            m_BtnResolution.SetBitmaps(pCode->nNormal, pCode->nPressed, pCode->nHover);
        m_BtnResolution.Invalidate(TRUE);
        ClearGraphs();   // stops the graph and closes the file

        const CString path = ClipPath(m_nCapTimes);
        bool bDelete;
        if (m_recordLenthInSec >= 4) {
            ++m_nCapTimes;
            // A graph that never ran leaves the file as it was created: empty, no clip.
            bDelete = IsEmptyFile(path);
        } else {
            TraceLog("CCorvaselDlg::OnBnClickedRecord m_recordLenthInSec=%d   m_nCapTimes=%d", m_recordLenthInSec,
                     m_nCapTimes);
            bDelete = true;
        }
        // Only the file this recording created: a stop with nothing left to stop (after a session
        // end) or a recording that could create none deletes nobody's file.
        if (bDelete && m_bClipCreated) {
            try {
                CFile::Remove(path);
            } catch (CFileException* e) {
                e->Delete();   // already gone: not an error
            }
        }
        m_bClipCreated = false;
        m_recordLenthInSec = 0;
        if (!m_bEndingSession) {
            if (m_pMediaEvent) {
                m_pMediaEvent->SetNotifyWindow(0, 0, 0);
                m_pMediaEvent.Reset();
            }
            InitStillGraph();
            m_nCapState = 0;
            OnBnClickedDirectory();
            if (bFull)
                MessageBox(GetLangText(L"FullDisk1", L"Disk is almost full and stop capture video."), L"Glimmora", MB_OK);
        }
        m_bEndingSession = false;
    }
}

void CCorvaselDlg::RecordClockTick() {
    ++m_recordLenthInSec;
    TraceLog("CCorvaselDlg::OnTimer[IN] ==>RecordClockTimer m_recordLenthInSec=%d", m_recordLenthInSec);
    const TraceScope trace(nullptr, "CCorvaselDlg::OnTimer[OUT]");
    if (m_recordLenthInSec == kWarmUpTicks) {
        m_BtnRecord.LoadBitmaps(IDB_RECORDING);
        m_BtnRecord.Invalidate(TRUE);
        if (m_pDownScaler) m_pDownScaler->put_DropFrames(FALSE);
        if (m_pPauseAudio) m_pPauseAudio->put_PauseAudio(FALSE);
        m_StaticPreview.EnableWindow(TRUE);
        m_StaticPreview.ShowWindow(SW_SHOW);
        ComPtr<IVideoWindow> window;
        if (m_pGraph && SUCCEEDED(m_pGraph.As(&window))) window->put_Visible(OATRUE);
    }
    if (m_recordLenthInSec % kDiskCheckTicks == 0) {
        const bool bFull = IsDiskFull();
        TraceLog("CCorvaselDlg::OnTimer IsDiskFull=%d m_recordLenthInSec=%d (0: Not Full, 1: Full)", bFull ? 1 : 0,
                 m_recordLenthInSec);
        if (bFull) OnBnClickedRecord();
    }
}

bool CCorvaselDlg::IsDiskFull() {
    const TraceScope trace("CCorvaselDlg::IsDiskFull");
    const long lFreeSpaceInKB = GetFreeDiskSpaceKB();
    if (lFreeSpaceInKB == -1) {
        TraceLog("CCorvaselDlg::IsDiskFull lFreeSpaceInKB=%d", -1);
        return true;
    }
    TraceLog("CCorvaselDlg::IsDiskFull nFreeMBs=%d", static_cast<int>(lFreeSpaceInKB / 1024));
    return IsFreeSpaceBelow(lFreeSpaceInKB, kRecordMinMB);
}

bool CCorvaselDlg::IsDiskFullForImage() {
    const TraceScope trace("CCorvaselDlg::IsDiskFullForImage");
    // Measured where the picture is written.
    return IsFreeSpaceBelow(GetFreeDiskSpaceKBOf(g_strImageDir), kSnapMinMB);
}

long GetFreeDiskSpaceKB() {
    const TraceScope trace("GetFreeDiskSpaceKB");
    return GetFreeDiskSpaceKBOf(g_strVideoDir);
}
