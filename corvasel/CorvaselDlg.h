// CCorvaselDlg: the application's only window, a modal dialog on template 102 that owns the
// camera's preview and recording graphs, the buttons, the resolution drop-down and the
// thumbnail strip. Its members are declared here in one place; the method bodies live in one
// source file per concern:
//   CorvaselDlg.cpp      construction, start-up, shut-down roads
//   DlgWindow.cpp        message map, layout, painting, keys, window messages, error box
//   DlgTimers.cpp        the one timer handler
//   CameraDiscovery.cpp  finding and identifying the camera
//   PreviewGraph.cpp     the preview graph and the graph helpers
//   ResolutionMenu.cpp   the resolution drop-down and the enlarged preview
//   RecordingGraph.cpp   the recording graph and its audio path
//   RecordingControl.cpp starting and stopping a recording, the record clock, free space
//   Snapshot.cpp         still pictures
//   PictureSettings.cpp  the camera's picture settings in the registry, property pages
//   MediaLibrary.cpp     folder scans and file numbers
//   Thumbnails.cpp       the thumbnail worker and frame grabs
//   OpenDelete.cpp       opening and deleting files from the strip
//
// Threads: every method runs on the user-interface thread, which enters a single-threaded COM
// apartment in OnInitDialog, except ThreadDrawThumbnails (the thumbnail worker) and
// GrabFrameFromMovie, which touch no member.
#pragma once
#include <afx/Afx.h>

#include <dshow.h>
#include <sdk/ControlUuids.h>
#include <wrl/client.h>

#include <vector>

#include "CImageArea.h"
#include "CImageTextButton.h"
#include "CSelectedImageOwner.h"
#include "MyBitmapButton.h"
#include "MyListBox.h"
#include "glimmora/PauseAudio.h"
#include "pexa/IDownScaler.h"

class CRegistryStore;

class CCorvaselDlg : public CDialog, public CSelectedImageOwner {
public:
    explicit CCorvaselDlg(CWnd* pParent = nullptr);
    ~CCorvaselDlg() override;

    BOOL DestroyWindow() override;

    // --- members, in declaration order -----------------------------------------------------
    bool m_bLargeLayout;       // screen 768 pixels high or more
    int m_nResMenuTop;         // top of the resolution drop-down: 515 large, 410 small
    Microsoft::WRL::ComPtr<IBaseFilter> m_pVideoCapture;   // the camera's capture filter
    Microsoft::WRL::ComPtr<IGraphBuilder> m_pGraph;        // the current filter graph
    Microsoft::WRL::ComPtr<IDownScaler> m_pDownScaler;     // the graph's down scaler
    Microsoft::WRL::ComPtr<IPauseAudio> m_pPauseAudio;     // the recording graph's pause-audio filter
    int m_nCapState;           // 0 preview, 1 recording
    int m_nCapTimes;           // number of the next AVI file
    int m_nCapCount;           // clips listed
    bool m_bSnapping;          // a snapshot is being stored
    int m_nSnapTimes;          // number of the next picture file
    int m_nSnapCount;          // pictures listed
    int m_nResolution;         // resolution code; 0 is 640x480
    bool m_bFirstScanDone;
    int m_nLastResolution;
    WCHAR m_szSubKey[MAX_PATH];   // the camera's settings key under HKEY_CURRENT_USER
    bool m_bEndingSession;     // Windows is ending the session: the next stop rebuilds no preview; a cancelled end clears it
    bool m_bEnlarged;          // the enlarged preview is shown
    bool m_bPreviewToggled;    // one-shot flag of the enlarged-preview toggle
    bool m_bSkipSaveSettings;  // start-up failed: no settings are saved at shut-down
    bool bHaveQHVGA;           // 160x120 offered (never set)
    bool bHaveQSVGA;           // 176x144 offered (never set)
    bool bHaveHD720;           // 1280x720 offered (never set)
    int m_nWindowLeft, m_nWindowTop, m_nWindowWidth, m_nWindowHeight;   // work area of the monitor
    bool m_bDeviceHasSSVGA;    // the camera offers 1280x720 itself
    int m_nWidth, m_nHeight;   // capture size of the current resolution code
    CListCtrl m_ListThumbnail;     // 1014
    CString m_strAppDir;           // folder of the executable, with a trailing backslash
    SYSTEMTIME m_stLastSnap;       // local time of the last accepted snapshot click
    std::vector<CString> m_VectorDelNames;
    int m_nClickedItem;            // thumbnail of the last click, -1 for none
    BOOL m_bCtrlDown;
    CImageArea m_ImageArea;        // never attached to a window
    CListBox m_ListAudioDevice;    // 1030, hidden
    CListBox m_ListAudioInput;     // 1031, hidden
    Microsoft::WRL::ComPtr<IMediaEventEx> m_pMediaEvent;   // events of the recording graph
    CStatic m_StaticPreview;       // 1003, owner of the video window
    MyBitmapButton m_BtnSnap, m_BtnRecord, m_BtnDelete;    // 1002, 1023, 1024
    CImageTextButton m_BtnProperties, m_BtnResolution;     // 1025, 1028
    CBitmap m_bmpLogo;
    CFont m_fontResMenu;
    MyListBox m_ListResolution;    // 1027, the resolution drop-down
    HICON m_hIcon;
    bool m_bVGAModule;             // two-entry resolution list
    bool m_bMjpgModule;            // MJPG at 720 lines and more
    UINT32 m_recordLenthInSec;     // seconds recorded so far
    DWORD m_dwRegister;            // running-object-table cookie, 0 when not registered
    bool m_bClipCreated;           // the current recording created its clip file: only such a file is ever deleted

    // --- start-up and shut-down (CorvaselDlg.cpp) ----------------------------------------
    BOOL OnInitDialog() override;

    // --- window (DlgWindow.cpp) ----------------------------------------------------------
    void ShowErrorBox(LPCWSTR lpszText);

    // --- camera discovery (CameraDiscovery.cpp) ------------------------------------------
    bool FindSupportedCamera();
    void FindCaptureFilter(IBaseFilter** ppFilter);
    bool chkDeviceIdProceed(CString& strDevicePath);
    HRESULT CheckResolution(IAMStreamConfig* pConfig);

    // --- preview graph (PreviewGraph.cpp) ------------------------------------------------
    HRESULT InitStillGraph();
    void ClearGraphs();
    void ResetVindow();
    HRESULT GetDownScaler(IBaseFilter** ppFilter, IDownScaler** ppDownScaler);
    HRESULT AddGraphToRot();
    void RemoveGraphFromRot();
    HRESULT GetPin(IBaseFilter* pFilter, PIN_DIRECTION dir, int nIndex, IPin** ppPin);

    // --- resolution drop-down and enlarged preview (ResolutionMenu.cpp) --------------------
    void HideResolutionMenu();
    void GetRectToWorkMonitor();

    // --- recording graph (RecordingGraph.cpp) --------------------------------------------
    HRESULT InitCaptureGraph(const CString& strPath);
    void GetDefaultAudioDevice(IBaseFilter** ppFilter);
    void AddAudioCaptureFilter(IBaseFilter** ppFilter);
    HRESULT GetPauseAudio(IBaseFilter** ppFilter, IPauseAudio** ppPauseAudio);

    // --- recording control (RecordingControl.cpp) ----------------------------------------
    bool IsDiskFull();
    bool IsDiskFullForImage();

    // --- picture settings (PictureSettings.cpp) ------------------------------------------
    bool setSubKeySettingPath(CString strDevicePath);
    bool SaveDefaultImageSetting();
    void PowerLineFrequency();
    void LoadImageSetting();
    void SaveImageSetting();

    // --- media library (MediaLibrary.cpp) ------------------------------------------------
    bool GetImageFileInformation(CString strFolder, bool bVideo);
    int RefreshImageNames();
    void OnBnClickedDirectory();

    // --- thumbnails (Thumbnails.cpp) -----------------------------------------------------
    static UINT ThreadDrawThumbnails(LPVOID pParam);
    static HBITMAP GrabFrameFromMovie(CString strPath);
    void DrawSelectedImage() override;
    int GrabAviFrame(CString strPath);
    int SaveThumbDb(LPBITMAPINFOHEADER lpbi, int nFrame);
    // Raises g_bUpdating and starts the worker for the names listed now.
    void StartThumbnailWorker();
    // Asks a running worker to stop after its current name and waits for it (sent messages are
    // served meanwhile, so a worker waiting on the strip still finishes).
    void StopThumbnailWorker();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Message map handlers, in the order of the map.
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnSnap();
    void OnClose();
    void OnTimer(UINT_PTR nIDEvent);
    void OnBnClickedRecord();
    void OnBnClickedDelimg();
    void OnBnClickedProperties();
    void OnBnClickedResolution();
    void OnLbnSelchangeResolutionSel();
    BOOL OnQueryEndSession();
    void OnEndSession(BOOL bEnding);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnStnDblclickPreview();
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);

    DECLARE_MESSAGE_MAP()

private:
    friend class CSampleGrabberCB;

    bool NextSupportedCamera(IEnumMoniker* pMonikers, Microsoft::WRL::ComPtr<IMoniker>& moniker, CString& strPath);

    // Start-up steps of OnInitDialog that set up controls and folders.
    void PlacePreviewArea();
    void RegisterShellNotifications();
    void SetUpResolutionMenu();
    void SetUpThumbnailStrip();
    void PlaceButtons();
    // The display-change handling of WindowProc, and the drain of the recording graph's events.
    void OnDisplayChange();
    void OnGraphNotify();
    // Makes the camera's settings key current (created when missing); false without a key.
    bool OpenSettingsKey(CRegistryStore& store);
    // Resolution codes of the drop-down's entries, in their order; its height (56 for two entries).
    std::vector<int> OfferedResolutionCodes() const;
    int ResolutionMenuHeight() const;
    // Timer actions.
    void RecordClockTick();
    void RedrawResMenuTick();
    void RebuildGraphTick();
    // Places the video window for a resolution code in the normal (not enlarged) preview.
    void PlaceVideoWindow(IVideoWindow* pWindow, int nCode);
    // The enlarged preview's video window: at 0, 0 with the size of the dialog's window.
    void PlaceVideoWindowEnlarged(IVideoWindow* pWindow);
};
