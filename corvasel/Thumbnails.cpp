// The thumbnail strip's worker thread, started by every refresh that lists a name, and the
// dialog's thumbnail pieces: the clip frame grab through the media detector, and those it
// carries but never runs (the image area's drawing, the AVIFile frame grab into "thumb.db").
// The work itself lives in media/ (ThumbnailStrip, PictureThumbnail, ClipThumbnail...).

#include <atomic>

#include "AppGlobals.h"
#include "AviFrameGrab.h"
#include "ClipThumbnail.h"
#include "CorvaselDlg.h"
#include "PictureThumbnail.h"
#include "SelectedImage.h"
#include "ThumbnailStrip.h"
#include "TraceLog.h"
#include "TraceScope.h"
#include "resource.h"

namespace {

// Set by the user-interface thread when the window goes: the worker stops after its current name.
std::atomic<bool> g_bStopThumbnails{false};
// The item to select and the scroll to make once the worker has filled the strip (-1: none): a
// selection made while the worker empties the strip would be lost.
std::atomic<int> g_nSelectAfterFill{-1};
std::atomic<int> g_nScrollAfterFill{0};

HBITMAP MakeThumbnail(const CString& strPath, bool bClip) {
    return bClip ? CCorvaselDlg::GrabFrameFromMovie(strPath) : MakePictureThumbnail(strPath);
}

void SelectAfterFill(HWND hList, int nItems) {
    const TraceScope trace("SelectAfterFill");
    const int nSelect = g_nSelectAfterFill.exchange(-1);
    if (nSelect < 0 || nSelect >= nItems || g_bStopThumbnails) return;
    LVITEMW state = {};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(nSelect), reinterpret_cast<LPARAM>(&state));
    const int pos = ::GetScrollPos(hList, SB_HORZ);
    ::SendMessageW(hList, LVM_SCROLL, static_cast<WPARAM>(-pos), 0);
    ::SendMessageW(hList, LVM_SCROLL, static_cast<WPARAM>(g_nScrollAfterFill.load()), 0);
}

}  // namespace

void CCorvaselDlg::StartThumbnailWorker() {
    const TraceScope trace("CCorvaselDlg::StartThumbnailWorker");
    g_hMainDlg = m_hWnd;
    g_bStopThumbnails = false;
    if (m_bSnapping) {
        g_nSelectAfterFill = m_nCapCount + m_nSnapCount - 1;
        g_nScrollAfterFill = (m_nCapCount + m_nSnapCount - 1) * 90;
    } else if (m_nCapState == 1 && m_nCapCount >= 1) {
        g_nSelectAfterFill = m_nCapCount - 1;
        g_nScrollAfterFill = (m_nCapCount - 2) * 90;
    } else {
        g_nSelectAfterFill = -1;
    }
    g_bUpdating = true;
    if (!AfxBeginThread(ThreadDrawThumbnails, &g_hMainDlg, THREAD_PRIORITY_NORMAL, 0, 0, nullptr))
        g_bUpdating = false;
}

void CCorvaselDlg::StopThumbnailWorker() {
    const TraceScope trace("CCorvaselDlg::StopThumbnailWorker");
    g_bStopThumbnails = true;
    // The worker may be waiting for this thread to answer a message sent to the strip: serve
    // sent messages while waiting (PeekMessage delivers them and takes nothing off the queue).
    while (g_bUpdating) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_SENDMESSAGE);
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

UINT CCorvaselDlg::ThreadDrawThumbnails(LPVOID pParam) {
    try {
        ThumbnailJob job;
        job.pLock = &g_csThumbnails;
        job.pUpdating = &g_bUpdating;
        job.hList = ::GetDlgItem(*static_cast<HWND*>(pParam), IDC_THUMBNAIL_LIST);
        job.hImages = g_ImageList.GetSafeHandle();
        job.pNames = &g_VectorImageNames;
        job.pImageDir = &g_strImageDir;
        job.pVideoDir = &g_strVideoDir;
        job.pStop = &g_bStopThumbnails;
        job.maker = MakeThumbnail;
        job.afterFill = SelectAfterFill;
        RunThumbnailWorker(job);   // lets go of the lock and the flag itself, whatever happens
    } catch (...) {
        g_bUpdating = false;   // the job could not even be set up
    }
    return 0;
}

HBITMAP CCorvaselDlg::GrabFrameFromMovie(CString strPath) {
    return MakeClipThumbnail(strPath, AfxGetResourceHandle());
}

void CCorvaselDlg::DrawSelectedImage() {
    PaintBmpFile(SelectedImagePath(m_nClickedItem, g_VectorImageNames, g_strImageDir), &m_ImageArea);
}

int CCorvaselDlg::GrabAviFrame(CString strPath) {
    const TraceScope trace("CCorvaselDlg::GrabAviFrame");
    return GrabAviFrameTo(strPath, g_strVideoDir);
}

int CCorvaselDlg::SaveThumbDb(LPBITMAPINFOHEADER lpbi, int /*nFrame*/) {
    const TraceScope trace("CCorvaselDlg::SaveThumbDb");
    return SaveThumbDbTo(lpbi, g_strVideoDir);
}
