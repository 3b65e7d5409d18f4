// The main dialog's construction, its start-up sequence and the roads by which it shuts down.
#include "CorvaselDlg.h"

#include <shlobj.h>

#include <gdiplus.h>

#include "AppGlobals.h"
#include "CSampleGrabberCB.h"
#include "LangText.h"
#include "ResolutionCodes.h"
#include "TraceLog.h"
#include "TraceScope.h"
#include "resource.h"

namespace {

const int kLargeLayoutScreenHeight = 768;

}  // namespace

CCorvaselDlg::CCorvaselDlg(CWnd* pParent)
    : CDialog(IDD_CORVASEL_DIALOG, pParent),
      m_bLargeLayout(false),
      m_nResMenuTop(0),
      m_nCapState(0),
      m_nCapTimes(0),
      m_nCapCount(0),
      m_bSnapping(false),
      m_nSnapTimes(0),
      m_nSnapCount(0),
      m_nResolution(0),
      m_bFirstScanDone(false),
      m_nLastResolution(0),
      m_szSubKey(),
      m_bEndingSession(false),
      m_bEnlarged(false),
      m_bPreviewToggled(false),
      m_bSkipSaveSettings(false),
      bHaveQHVGA(false),
      bHaveQSVGA(false),
      bHaveHD720(false),
      m_nWindowLeft(0),
      m_nWindowTop(0),
      m_nWindowWidth(0),
      m_nWindowHeight(0),
      m_bDeviceHasSSVGA(false),
      m_nWidth(640),
      m_nHeight(480),
      m_stLastSnap(),
      m_nClickedItem(-1),
      m_bCtrlDown(FALSE),
      m_hIcon(nullptr),
      m_bVGAModule(true),
      m_bMjpgModule(false),
      m_recordLenthInSec(0),
      m_dwRegister(0),
      m_bClipCreated(false) {
    m_hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    m_bLargeLayout = ::GetSystemMetrics(SM_CYSCREEN) >= kLargeLayoutScreenHeight;
    m_nResMenuTop = m_bLargeLayout ? 515 : 410;
    GetOSLanguage();   // chooses the language section once for the whole process
    ::InitializeCriticalSection(&g_csThumbnails);
}

CCorvaselDlg::~CCorvaselDlg() {
    const TraceScope trace("CCorvaselDlg::~CCorvaselDlg");
    // The worker holds g_csThumbnails for its whole run: it must be gone first.
    StopThumbnailWorker();
    ::DeleteCriticalSection(&g_csThumbnails);
}

BOOL CCorvaselDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ReadLogLevel();
    TraceLog("CCorvaselDlg::OnInitDialog ================== Application Starts ======================");
    // Its entry line comes after the level is read, and after the line that opens a session.
    const TraceScope trace("CCorvaselDlg::OnInitDialog");

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    SetWindowPos(nullptr, 0, 0, m_bLargeLayout ? 646 : 506, m_bLargeLayout ? 636 : 527, SWP_NOZORDER);

    WCHAR szExe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, szExe, MAX_PATH);
    m_strAppDir = szExe;
    m_strAppDir = m_strAppDir.Left(m_strAppDir.ReverseFind(L'\\') + 1);

    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    if (!FindSupportedCamera()) {
        m_bSkipSaveSettings = true;
        ShowErrorBox(GetLangTextBuf(L"NoVideoDev0", L"No video capture device was detected on your system."));
        EndDialog(0);
        return TRUE;
    }

    WCHAR szFolder[MAX_PATH] = {};
    ::SHGetSpecialFolderPathW(nullptr, szFolder, CSIDL_MYPICTURES, TRUE);
    g_strImageDir = CString(szFolder) + L"\\";
    szFolder[0] = L'\0';
    ::SHGetSpecialFolderPathW(nullptr, szFolder, CSIDL_MYVIDEO, TRUE);
    g_strVideoDir = CString(szFolder) + L"\\";
    RegisterShellNotifications();

    m_nCapState = m_nCapTimes = m_nCapCount = m_nSnapTimes = m_nSnapCount = m_nResolution = 0;
    m_bSnapping = m_bEnlarged = false;

    PlacePreviewArea();
    if (InitStillGraph() != S_OK) {
        m_bSkipSaveSettings = true;
        ShowErrorBox(GetLangTextBuf(L"InitStillGraph", L"Camera is not installed or camera is occupied by another user"));
        EndDialog(0);
        return TRUE;
    }

    HKEY hKey = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, m_szSubKey, 0, KEY_READ, &hKey) == ERROR_SUCCESS)
        ::RegCloseKey(hKey);
    else
        SaveDefaultImageSetting();
    PowerLineFrequency();
    LoadImageSetting();

    m_StaticPreview.ModifyStyle(0, WS_CLIPCHILDREN);
    SetUpResolutionMenu();
    SetUpThumbnailStrip();
    m_nClickedItem = -1;
    PlaceButtons();
    m_bmpLogo.LoadBitmap(IDB_LOGO);

    Gdiplus::GdiplusStartupInput input;   // version 1, no callback, background thread, codecs
    Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, nullptr);

    OnBnClickedDirectory();

    m_bCtrlDown = FALSE;
    m_recordLenthInSec = 0;
    ::GetLocalTime(&m_stLastSnap);
    SetWindowText(L"Orvo Glimmora webcam");
    return TRUE;
}

void CCorvaselDlg::RegisterShellNotifications() {
    const TraceScope trace("CCorvaselDlg::RegisterShellNotifications");
    const struct {
        int nFolder;
        UINT uMessage;
    } folders[] = {{CSIDL_MYPICTURES, WM_SHNOTIFY_IMG}, {CSIDL_MYVIDEO, WM_SHNOTIFY_AVI}};
    for (const auto& f : folders) {
        LPITEMIDLIST pidl = nullptr;
        if (FAILED(::SHGetSpecialFolderLocation(m_hWnd, f.nFolder, &pidl)) || !pidl) continue;
        SHChangeNotifyEntry entry = {pidl, TRUE};
        // Never deregistered: the notifications arrive for as long as the window lives.
        ::SHChangeNotifyRegister(m_hWnd, SHCNRF_ShellLevel, SHCNE_ALLEVENTS, f.uMessage, 1, &entry);
        ::CoTaskMemFree(pidl);
    }
}

void CCorvaselDlg::PlacePreviewArea() {
    const TraceScope trace("CCorvaselDlg::PlacePreviewArea");
    m_StaticPreview.SetWindowPos(nullptr, 0, 0, m_bLargeLayout ? 640 : 500, m_bLargeLayout ? 480 : 375,
                                 SWP_NOZORDER);
    HANDLE hPlaceholder = ::LoadImageW(AfxGetResourceHandle(),
                                       MAKEINTRESOURCEW(m_bLargeLayout ? IDB_PREVIEW_LARGE : IDB_PREVIEW_SMALL),
                                       IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
    m_StaticPreview.ModifyStyle(0x0F, SS_BITMAP);
    HGDIOBJ hOld = reinterpret_cast<HGDIOBJ>(
        m_StaticPreview.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hPlaceholder)));
    if (hOld && hOld != hPlaceholder) ::DeleteObject(hOld);
}

void CCorvaselDlg::SetUpResolutionMenu() {
    const TraceScope trace("CCorvaselDlg::SetUpResolutionMenu");
    m_fontResMenu.CreateFont(14, 0, 0, 0, 400, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_ROMAN | DEFAULT_PITCH, L"Times New Roman");
    m_ListResolution.m_bShown = false;
    m_ListResolution.SetFont(&m_fontResMenu, TRUE);

    m_ListResolution.SetWindowPos(nullptr, 140, m_nResMenuTop, 90, ResolutionMenuHeight(), SWP_HIDEWINDOW | SWP_NOZORDER);
    m_ListResolution.m_nItemHeight = 20;
    for (int nCode : OfferedResolutionCodes())
        m_ListResolution.AddItem(FindResolutionCode(nCode)->lpszText, 0xC7C5BB, 0, DT_CENTER, DT_VCENTER, TRUE, 0);
    m_ListResolution.m_bVGAList = m_bVGAModule;
    m_ListResolution.m_bHasQHVGARow = bHaveQHVGA;
    m_ListResolution.m_bHasQSVGARow = bHaveQSVGA;
    m_ListResolution.m_bHasHD720Row = !m_bVGAModule && bHaveHD720;
}

void CCorvaselDlg::SetUpThumbnailStrip() {
    const TraceScope trace("CCorvaselDlg::SetUpThumbnailStrip");
    g_ImageList.Create(80, 60, ILC_COLOR24, 0, 1);
    m_ListThumbnail.SendMessage(LVM_SETBKCOLOR, 0, RGB(99, 99, 99));
    m_ListThumbnail.SetWindowPos(nullptr, 0, m_bLargeLayout ? 521 : 413,
                                 (m_bLargeLayout ? 641 : 501) + ::GetSystemMetrics(SM_CXVSCROLL),
                                 (m_bLargeLayout ? 112 : 110) - ::GetSystemMetrics(SM_CYCAPTION), SWP_NOZORDER);
    m_ListThumbnail.SendMessage(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(g_ImageList.GetSafeHandle()));
    const DWORD dwExStyle = static_cast<DWORD>(m_ListThumbnail.SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
    m_ListThumbnail.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                                dwExStyle | LVS_EX_BORDERSELECT | LVS_EX_DOUBLEBUFFER);
    m_ListThumbnail.SetIconSpacing(88, 68);
}

void CCorvaselDlg::PlaceButtons() {
    const TraceScope trace("CCorvaselDlg::PlaceButtons");
    const int y = m_bLargeLayout ? 485 : 380;
    m_BtnSnap.SetWindowPos(nullptr, 5, y, 40, 30, SWP_NOZORDER);
    m_BtnSnap.LoadBitmaps(IDB_SNAP);
    m_BtnRecord.SetWindowPos(nullptr, 50, y, 40, 30, SWP_NOZORDER);
    m_BtnRecord.LoadBitmaps(IDB_RECORD);
    m_BtnDelete.SetWindowPos(nullptr, 95, y, 40, 30, SWP_NOZORDER);
    m_BtnDelete.LoadBitmaps(IDB_DELETE);
    m_BtnResolution.SetWindowPos(nullptr, 140, y, 90, 30, SWP_NOZORDER);
    m_BtnResolution.SetBitmaps(IDB_RES_640X480, IDB_RES_640X480_PRESSED, IDB_RES_640X480_HOVER);
    m_BtnProperties.SetWindowPos(nullptr, 235, y, 40, 30, SWP_NOZORDER);
    m_BtnProperties.SetBitmaps(IDB_PROPERTIES, IDB_PROPERTIES, IDB_PROPERTIES_HOVER);
}

void CCorvaselDlg::OnClose() {
    TraceLog("CCorvaselDlg::OnClose ================== Application Ends ======================");
    const TraceScope trace("CCorvaselDlg::OnClose");
    if (pBuffer) {
        ::free(pBuffer);
        pBuffer = nullptr;
    }
    if (m_nCapState == 1) OnBnClickedRecord();
    CDialog::OnClose();
}

BOOL CCorvaselDlg::OnQueryEndSession() {
    const TraceScope trace("CCorvaselDlg::OnQueryEndSession");
    if (!m_bSkipSaveSettings) {
        TraceLog("CCorvaselDlg::OnQueryEndSession[SaveImageSetting]");
        SaveImageSetting();
    }
    m_bEndingSession = true;
    if (m_nCapState != 0) OnBnClickedRecord();
    return TRUE;
}

void CCorvaselDlg::OnEndSession(BOOL bEnding) {
    TraceLog("CCorvaselDlg::OnEndSession[IN] bEnding=%d", bEnding ? 1 : 0);
    const TraceScope trace(nullptr, "CCorvaselDlg::OnEndSession[OUT]");
    // The log-off or shut-down was cancelled: the next recording stop is an ordinary one and
    // rebuilds the preview. A session that ends keeps the flag.
    if (!bEnding) m_bEndingSession = false;
    CDialog::OnEndSession(bEnding);
}

BOOL CCorvaselDlg::DestroyWindow() {
    // The framework calls this once more after the window is gone (the suspend road).
    if (!m_hWnd) return CDialog::DestroyWindow();
    const TraceScope trace("CCorvaselDlg::DestroyWindow");
    if (!m_bSkipSaveSettings) {
        TraceLog("CCorvaselDlg::DestroyWindow[SaveImageSetting]");
        SaveImageSetting();
    }
    ClearGraphs();
    // The worker decodes with GDI+ and talks to the strip: it ends before both go.
    StopThumbnailWorker();
    if (g_gdiplusToken) {
        Gdiplus::GdiplusShutdown(g_gdiplusToken);
        g_gdiplusToken = 0;
    }
    return CDialog::DestroyWindow();
}
