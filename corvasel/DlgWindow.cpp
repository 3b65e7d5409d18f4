// The main dialog's window side: message map, controls, painting, keys, the messages handled
// before the framework (shell changes, suspend, display changes, graph events), the error box
// and the about box.
#include <windows.h>

#include <shellapi.h>

#include "AboutDlg.h"
#include "AppGlobals.h"
#include "CorvaselDlg.h"
#include "LangText.h"
#include "MediaFiles.h"
#include "TraceLog.h"
#include "TraceScope.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CCorvaselDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_MOUSEMOVE()
    ON_BN_CLICKED(IDC_SNAP, OnSnap)
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_RECORD, OnBnClickedRecord)
    ON_BN_CLICKED(IDC_DELIMG, OnBnClickedDelimg)
    ON_BN_CLICKED(IDC_PROPERTIES, OnBnClickedProperties)
    ON_BN_CLICKED(IDC_RESOLUTION, OnBnClickedResolution)
    ON_LBN_SELCHANGE(IDC_RESOLUTION_SEL, OnLbnSelchangeResolutionSel)
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_STN_DBLCLK(IDC_PREVIEW, OnStnDblclickPreview)
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

void CCorvaselDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PREVIEW, m_StaticPreview);
    DDX_Control(pDX, IDC_THUMBNAIL_LIST, m_ListThumbnail);
    DDX_Control(pDX, IDC_SNAP, m_BtnSnap);
    DDX_Control(pDX, IDC_RECORD, m_BtnRecord);
    DDX_Control(pDX, IDC_DELIMG, m_BtnDelete);
    DDX_Control(pDX, IDC_PROPERTIES, m_BtnProperties);
    DDX_Control(pDX, IDC_RESOLUTION, m_BtnResolution);
    DDX_Control(pDX, IDC_RESOLUTION_SEL, m_ListResolution);
    DDX_Control(pDX, IDC_AUDIO_DEVICE, m_ListAudioDevice);
    DDX_Control(pDX, IDC_AUDIO_INPUT, m_ListAudioInput);
}

void CCorvaselDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        CRect rect;
        GetClientRect(&rect);
        const int x = (rect.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (rect.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
        return;
    }
    CPaintDC dc(this);
    const CRect strip = m_bLargeLayout ? CRect(0, 477, 640, 521) : CRect(0, 373, 500, 413);
    CBrush white;
    white.CreateSolidBrush(RGB(255, 255, 255));
    dc.FillRect(&strip, &white);

    BITMAP bm = {};
    if (!m_bmpLogo.GetSafeHandle() || !m_bmpLogo.GetBitmap(&bm)) return;
    CDC memDC;
    if (!memDC.CreateCompatibleDC(&dc)) return;
    memDC.SetMapMode(dc.GetMapMode());
    CBitmap* pOld = memDC.SelectObject(&m_bmpLogo);
    CPoint size(bm.bmWidth, bm.bmHeight);
    dc.DPtoLP(&size);
    const CPoint logo = m_bLargeLayout ? CPoint(555, 485) : CPoint(400, 380);
    dc.BitBlt(logo.x, logo.y, size.x, size.y, &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(pOld);
}

BOOL CCorvaselDlg::OnEraseBkgnd(CDC*) {
    return TRUE;
}

HCURSOR CCorvaselDlg::OnQueryDragIcon() {
    const TraceScope trace("CCorvaselDlg::OnQueryDragIcon");
    return static_cast<HCURSOR>(m_hIcon);
}

void CCorvaselDlg::OnSize(UINT nType, int cx, int cy) {
    const TraceScope trace("CCorvaselDlg::OnSize");
    if (nType == SIZE_MAXIMIZED) {
        ShowWindow(SW_SHOWNORMAL);
        return;
    }
    CDialog::OnSize(nType, cx, cy);
}

void CCorvaselDlg::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
    if (m_nCapState == 1) {
        int w, h;
        if (m_bEnlarged && !m_bPreviewToggled) {
            w = m_bLargeLayout ? 1134 : 888;
            h = m_bLargeLayout ? 728 : 570;
        } else {
            w = m_bLargeLayout ? 646 : 506;
            h = m_bLargeLayout ? 636 : 527;
        }
        m_bPreviewToggled = false;
        GetRectToWorkMonitor();
        if (lpwndpos->x + w > m_nWindowLeft + m_nWindowWidth) lpwndpos->x = m_nWindowLeft + m_nWindowWidth - w;
        if (lpwndpos->x < m_nWindowLeft) lpwndpos->x = m_nWindowLeft;
        if (lpwndpos->y < m_nWindowTop) lpwndpos->y = m_nWindowTop;
        if (lpwndpos->y + h > m_nWindowTop + m_nWindowHeight) lpwndpos->y = m_nWindowTop + m_nWindowHeight - h;
    }
    CDialog::OnWindowPosChanging(lpwndpos);
}

void CCorvaselDlg::OnMouseMove(UINT, CPoint) {
    const struct {
        MyBitmapButton* pButton;
        UINT nBitmap;
    } buttons[] = {{&m_BtnSnap, IDB_SNAP}, {&m_BtnRecord, IDB_RECORD}, {&m_BtnDelete, IDB_DELETE}};
    for (const auto& b : buttons) {
        // State 2 is the record button's recording look: it stays.
        if (b.pButton->m_nHoverState != 1) continue;
        b.pButton->LoadBitmaps(b.nBitmap);
        b.pButton->m_nHoverState = 0;
        b.pButton->Invalidate(TRUE);
    }
    HideResolutionMenu();
}

void CCorvaselDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    const TraceScope trace("CCorvaselDlg::OnSysCommand");
    if ((nID & 0xFFF0) == 0x0010) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

BOOL CCorvaselDlg::PreTranslateMessage(MSG* pMsg) {
    const int nItems = m_nCapCount + m_nSnapCount;
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_RETURN:
            for (int i = 0; i < nItems; ++i) {
                if (!(m_ListThumbnail.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)) continue;
                if (i >= static_cast<int>(g_VectorImageNames.size())) continue;
                const CString path = MediaFilePath(g_VectorImageNames[i], g_strImageDir, g_strVideoDir);
                ::ShellExecuteW(m_hWnd, L"open", path, nullptr, nullptr, SW_SHOWNORMAL);
            }
            return TRUE;   // Enter never ends the dialog
        case VK_CONTROL:
            m_bCtrlDown = TRUE;
            return TRUE;
        case VK_DELETE:
            OnBnClickedDelimg();
            return TRUE;
        case 'A':
            if (m_bCtrlDown)
                for (int i = 0; i < nItems; ++i)
                    m_ListThumbnail.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            return TRUE;
        default:
            break;
        }
    } else if (pMsg->message == WM_KEYUP && pMsg->wParam == VK_CONTROL) {
        m_bCtrlDown = FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CCorvaselDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCMOUSEMOVE || message == WM_NCRBUTTONDOWN) HideResolutionMenu();
    if ((message == WM_SHNOTIFY_IMG || message == WM_SHNOTIFY_AVI) && !g_bUpdating) {
        TraceLog("CCorvaselDlg::WindowProc[WM_SHNOTIFY_IMG] [WM_SHNOTIFY_AVI]");
        OnBnClickedDirectory();
    }
    if (message == WM_POWERBROADCAST && wParam == PBT_APMSUSPEND) {
        TraceLog("CCorvaselDlg::WindowProc[WM_POWERBROADCAST] wParam == PBT_APMSUSPEND  ==> m_nCapState=%d",
                 m_nCapState);
        CWnd* pPopup = GetLastActivePopup();
        (pPopup ? pPopup : this)->DestroyWindow();
        EndDialog(0);
        // The window is gone when the popup was the dialog itself: nothing left to pass it to.
        if (!m_hWnd) return TRUE;
    }
    if (message == WM_DISPLAYCHANGE) OnDisplayChange();
    if (message == WM_FGNOTIFY) OnGraphNotify();
    return CDialog::WindowProc(message, wParam, lParam);
}

void CCorvaselDlg::OnDisplayChange() {
    const TraceScope trace("CCorvaselDlg::OnDisplayChange");
    TraceLog("CCorvaselDlg::WindowProc[WM_DISPLAYCHANGE] In");
    if (g_bDisplayChanging) return;
    g_bDisplayChanging = TRUE;
    if (m_nCapState == 1) {
        OnBnClickedRecord();   // stops and rebuilds the preview
        ::Sleep(1000);
        OnBnClickedRecord();   // a new recording into the next file
    } else {
        for (int nTimeout = 1; nTimeout <= 5; ++nTimeout) {
            ::Sleep(1000);
            ClearGraphs();
            const HRESULT hr = InitStillGraph();
            TraceLog("CCorvaselDlg::WindowProc 0x%x=InitStillGraph();   nTimeout=%d", hr, nTimeout);
            if (SUCCEEDED(hr)) break;
        }
    }
    g_bDisplayChanging = FALSE;
}

void CCorvaselDlg::OnGraphNotify() {
    const TraceScope trace("CCorvaselDlg::OnGraphNotify");
    TraceLog("CCorvaselDlg::WindowProc message == WM_FGNOTIFY!!!");
    if (!m_pMediaEvent) return;
    bool bAbort = false;
    long lEvent = 0;
    LONG_PTR lParam1 = 0, lParam2 = 0;
    while (m_pMediaEvent && m_pMediaEvent->GetEvent(&lEvent, &lParam1, &lParam2, 0) == S_OK) {
        m_pMediaEvent->FreeEventParams(lEvent, lParam1, lParam2);
        TraceLog("CCorvaselDlg::WindowProc event=0x%x", lEvent);
        if (lEvent == EC_ERRORABORT) {
            TraceLog("CCorvaselDlg::WindowProc event == EC_ERRORABORT!!!");
            bAbort = true;
        }
    }
    if (bAbort) {
        TraceLog("CCorvaselDlg::WindowProc bAbort! is TRUE!!!");
        m_nCapState = 1;
        OnBnClickedRecord();
    }
}

void CCorvaselDlg::ShowErrorBox(LPCWSTR lpszText) {
    const TraceScope trace("CCorvaselDlg::ShowErrorBox");
    if (CWnd* pSnap = GetDlgItem(IDC_SNAP)) pSnap->EnableWindow(FALSE);
    ::MessageBoxW(nullptr, lpszText, GetLangText(L"Error", L"Error!"), MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
}
