// The resolution drop-down under the resolution button, the preview rebuild 100 ms after a
// choice, and the enlarged preview of the 1280-wide resolutions.
#include "AppGlobals.h"
#include "CorvaselDlg.h"
#include "ResolutionCodes.h"
#include "TraceLog.h"
#include "TraceScope.h"
#include "resource.h"

namespace {

struct EnlargedSize {
    SIZE dialog;
    SIZE preview;   // the preview's height is less the caption's height
};

// Dialog and preview sizes of the enlarged preview (codes 2, 3, 7) and of the normal one.
EnlargedSize SizeFor(int nCode, bool bEnlarge, bool bLarge) {
    const TraceScope trace("SizeFor");
    if (!bEnlarge) return bLarge ? EnlargedSize{{646, 636}, {640, 480}} : EnlargedSize{{506, 527}, {500, 375}};
    if (nCode == 3) return bLarge ? EnlargedSize{{888, 728}, {882, 725}} : EnlargedSize{{695, 570}, {689, 567}};
    return bLarge ? EnlargedSize{{1134, 728}, {1128, 725}} : EnlargedSize{{888, 570}, {882, 567}};
}

}  // namespace

std::vector<int> CCorvaselDlg::OfferedResolutionCodes() const {
    const TraceScope trace("CCorvaselDlg::OfferedResolutionCodes");
    std::vector<int> codes;
    if (bHaveQHVGA) codes.push_back(4);
    if (bHaveQSVGA) codes.push_back(5);
    codes.push_back(1);
    codes.push_back(0);
    if (!m_bVGAModule) {
        if (bHaveHD720) codes.push_back(7);
        codes.push_back(2);
        codes.push_back(3);
    }
    return codes;
}

int CCorvaselDlg::ResolutionMenuHeight() const {
    const TraceScope trace("CCorvaselDlg::ResolutionMenuHeight");
    return OfferedResolutionCodes().size() == 2 ? 56 : 84;
}

void CCorvaselDlg::OnBnClickedResolution() {
    if (m_bEnlarged) return;
    TraceLog("CCorvaselDlg::OnBnClickedResolution[IN]    m_bVGAModule=%d  bHaveQHVGA=%d  bHaveQSVGA=%d", m_bVGAModule,
             bHaveQHVGA, bHaveQSVGA);
    const TraceScope trace(nullptr, "CCorvaselDlg::OnBnClickedResolution[OUT]");
    if (!m_ListResolution.m_bShown) {
        m_ListResolution.SetWindowPos(nullptr, 140, m_nResMenuTop, 90, ResolutionMenuHeight(),
                                      SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER);
        m_ListThumbnail.ModifyStyle(0, WS_DISABLED);
        m_ListResolution.m_bShown = true;
    }
    m_ListResolution.Invalidate(TRUE);
    g_nResMenuRedraws = 0;
    KillTimer(RedrawResMenuTimer);
    SetTimer(RedrawResMenuTimer, 500, nullptr);
}

void CCorvaselDlg::RedrawResMenuTick() {
    const TraceScope trace("CCorvaselDlg::OnTimer[IN] ==>RedrawResMenuTimer", "CCorvaselDlg::OnTimer[OUT]");
    m_ListResolution.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (g_nResMenuRedraws > 5) KillTimer(RedrawResMenuTimer);
    ++g_nResMenuRedraws;
}

void CCorvaselDlg::OnLbnSelchangeResolutionSel() {
    const TraceScope trace("CCorvaselDlg::OnLbnSelchangeResolutionSel");
    const int nIndex = m_ListResolution.GetCurSel();
    const std::vector<int> codes = OfferedResolutionCodes();
    // A drop-down left open when a recording started must not rebuild the graph under the
    // recording (nor disable the button that stops it): then a choice only closes it.
    const bool bRecording = m_nCapState != 0;
    if (!bRecording && nIndex >= 0 && nIndex < static_cast<int>(codes.size())) {
        const ResolutionCode* pCode = FindResolutionCode(codes[nIndex]);
        if (pCode->bRecordable && (m_BtnRecord.GetStyle() & WS_DISABLED)) {
            m_BtnRecord.ModifyStyle(WS_DISABLED, 0);
            m_BtnRecord.LoadBitmaps(IDB_RECORD);
            m_BtnRecord.Invalidate(TRUE);
        }
        m_nWidth = pCode->nWidth;
        m_nHeight = pCode->nHeight;
        m_nResolution = pCode->nCode;
        m_BtnResolution.SetBitmaps(pCode->nNormal, pCode->nPressed, pCode->nHover);
        if (!pCode->bRecordable) {
            m_BtnRecord.LoadBitmaps(IDB_RECORD_DISABLED);
            m_BtnRecord.Invalidate(TRUE);
            m_BtnRecord.ModifyStyle(0, WS_DISABLED);
        }
        m_nLastResolution = m_nResolution;
    }
    m_BtnResolution.Invalidate(TRUE);

    m_ListResolution.SetWindowPos(nullptr, 140, 410, 0, 0, SWP_HIDEWINDOW | SWP_NOZORDER);
    m_ListThumbnail.ModifyStyle(WS_DISABLED, 0);
    m_ListThumbnail.SetFocus();
    m_ListResolution.m_bShown = false;
    m_ListResolution.Invalidate(TRUE);
    if (!bRecording) SetTimer(RebuildGraphTimer, 100, nullptr);
}

void CCorvaselDlg::RebuildGraphTick() {
    const TraceScope trace("CCorvaselDlg::OnTimer[IN] ==>RebuildGraphTimer", "CCorvaselDlg::OnTimer[OUT]");
    KillTimer(RebuildGraphTimer);
    // A recording started since the choice already runs at the chosen size.
    if (m_nCapState != 0) return;
    ClearGraphs();
    InitStillGraph();
}

void CCorvaselDlg::HideResolutionMenu() {
    if (!FindResolutionCode(m_nResolution) || !m_ListResolution.m_bShown) return;
    m_ListResolution.SetWindowPos(nullptr, 140, 410, 90, ResolutionMenuHeight(), SWP_HIDEWINDOW | SWP_NOZORDER);
    m_ListThumbnail.ModifyStyle(WS_DISABLED, 0);
    m_ListResolution.m_bShown = false;
}

void CCorvaselDlg::GetRectToWorkMonitor() {
    CRect rect;
    GetWindowRect(&rect);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info);
    m_nWindowLeft = info.rcWork.left;
    m_nWindowTop = info.rcWork.top;
    m_nWindowWidth = info.rcWork.right - info.rcWork.left;
    m_nWindowHeight = info.rcWork.bottom - info.rcWork.top;
    TraceLog("CCorvaselDlg::GetRectToWorkMonitor m_nWindowLeft = %d, m_nWindowTop = %d, m_nWindowWidth = %d, "
             "m_nWindowHeight = %d",
             m_nWindowLeft, m_nWindowTop, m_nWindowWidth, m_nWindowHeight);
}

void CCorvaselDlg::OnStnDblclickPreview() {
    const TraceScope trace("CCorvaselDlg::OnStnDblclickPreview");
    if (m_ListResolution.m_bShown) {
        m_ListResolution.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOSIZE);
        m_ListThumbnail.ModifyStyle(WS_DISABLED, 0);
        m_ListResolution.m_bShown = false;
    }
    const ResolutionCode* pCode = FindResolutionCode(m_nResolution);
    if (!pCode || !pCode->bEnlargeable) return;
    GetRectToWorkMonitor();
    m_bPreviewToggled = true;

    CWnd* controls[] = {&m_BtnSnap, &m_BtnRecord, &m_BtnDelete, &m_BtnResolution, &m_BtnProperties, &m_ListThumbnail};
    const EnlargedSize size = SizeFor(m_nResolution, !m_bEnlarged, m_bLargeLayout);
    const int caption = ::GetSystemMetrics(SM_CYCAPTION);
    if (!m_bEnlarged && (m_nWindowWidth < size.dialog.cx || m_nWindowHeight < size.dialog.cy)) return;
    SetWindowPos(nullptr, m_nWindowLeft + (m_nWindowWidth - size.dialog.cx) / 2,
                 m_nWindowTop + (m_nWindowHeight - size.dialog.cy) / 2, size.dialog.cx, size.dialog.cy, SWP_NOZORDER);
    if (!m_bEnlarged) {
        ::SetWindowPos(m_StaticPreview.m_hWnd, HWND_TOP, 0, 0, size.preview.cx, size.preview.cy - caption,
                       SWP_FRAMECHANGED);
        for (CWnd* pControl : controls) pControl->ModifyStyle(WS_VISIBLE, 0);
    } else {
        m_StaticPreview.SetWindowPos(nullptr, 0, 0, size.preview.cx, size.preview.cy, SWP_NOZORDER);
        for (CWnd* pControl : controls) pControl->ModifyStyle(0, WS_VISIBLE);
    }
    m_bEnlarged = !m_bEnlarged;
    ResetVindow();
}
