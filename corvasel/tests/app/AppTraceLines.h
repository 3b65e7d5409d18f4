// Trace lines of the application that more than one test (or the demo) waits for, counts or
// looks for, each spelled exactly as the application writes it (spaces and typos included).
// Most are the start of a line; those marked are a part of one.
#pragma once

// The preview graph.
constexpr char kStillGraphIn[] = "CCorvaselDlg::InitStillGraph[IN]";
constexpr char kStillGraphOut[] = "CCorvaselDlg::InitStillGraph[OUT]";
constexpr char kPreviewConnected[] = "CCorvaselDlg::InitStillGraph Video Capture <---> Down Scaler  OK!!!";
constexpr char kVmrConnected[] = "CCorvaselDlg::InitStillGraph SmartTee(Preview) <----> VMR: OK!!!";
constexpr char kFoundBrisa[] = "CCorvaselDlg::chkDeviceIdProceed FOUND!!! ==> BrisaCam [1.3M]";

// The camera's power-line frequency read at start.
constexpr char kFromRegistryUndetermined[] = "nPowerLineFrequency=-1 (From Registry!!!)";
constexpr char kFromLibrary[] = "(From glint_a.dll!!!)";   // the end of a line

// Snapshots: the button's handler, then the still taken.
constexpr char kSnapIn[] = "CCorvaselDlg::OnSnap [IN]";
constexpr char kCopyIn[] = "CSampleGrabberCB::CopyBitmap[IN]";

// Recordings: the record button's handler and what it did.
constexpr char kRecordClick[] = "CCorvaselDlg::OnBnClickedRecord m_nCapState==";
constexpr char kRecordStarts[] = "CCorvaselDlg::OnBnClickedRecord >>>>>>>>>>>>>>>> Record Starts";
constexpr char kRecordStops[] = "CCorvaselDlg::OnBnClickedRecord >>>>>>>>>>>>>>>> Record Stops";
constexpr char kRecordStartsBanner[] = ">>>>>>>>>>>>>>>> Record Starts <<<<<<<<<<<<<<<";   // a part
constexpr char kRecordStartsWords[] = "Record Starts";   // a part
constexpr char kRecordStopsWords[] = "Record Stops";   // a part
constexpr char kRecordOut[] = "CCorvaselDlg::OnBnClickedRecord[OUT]";
constexpr char kClipRefused[] = "CCorvaselDlg::OnBnClickedRecord m_recordLenthInSec=";
constexpr char kCaptureGraphOut[] = "CCorvaselDlg::InitCaptureGraph[OUT]";

// The preview's double click (the enlarged preview).
constexpr char kPreviewDoubleClick[] = "CCorvaselDlg::OnStnDblclickPreview[IN]";

// The resolution button.
constexpr char kResolutionClick[] = "CCorvaselDlg::OnBnClickedResolution[IN]";

// The strip: the thumbnail worker ("[O": "[OUT] n", or "[Out]" with no images), a deleted
// file's line ("DelImageNames" or "DelVideoNames"), the shell's change notices.
constexpr char kWorkerIn[] = "CCorvaselDlg::ThreadDrawThumbnails[IN]";
constexpr char kWorkerEnd[] = "CCorvaselDlg::ThreadDrawThumbnails[O";
constexpr char kDeleteName[] = "CCorvaselDlg::OnBnClickedDelimg Del";
constexpr char kShellChange[] = "CCorvaselDlg::WindowProc[WM_SHNOTIFY_IMG] [WM_SHNOTIFY_AVI]";

// The window's messages and its end.
constexpr char kDisplayChange[] = "CCorvaselDlg::WindowProc[WM_DISPLAYCHANGE] In";
constexpr char kEndSessionIn[] = "CCorvaselDlg::OnQueryEndSession[IN]";
constexpr char kEndSessionSaved[] = "CCorvaselDlg::OnQueryEndSession[SaveImageSetting]";
constexpr char kCloseIn[] = "CCorvaselDlg::OnClose";
constexpr char kAppEnds[] = "CCorvaselDlg::OnClose ================== Application Ends";
constexpr char kDestroyIn[] = "CCorvaselDlg::DestroyWindow[IN]";
constexpr char kDestroySaved[] = "CCorvaselDlg::DestroyWindow[SaveImageSetting]";
