// appdummy.exe: a small modal-dialog program that behaves like the capture application where the
// application-test driver meets it, so the driver can be proven without the application. It
// reads corvasel.ini and writes corvasel.log next to itself through the application's trace log;
// a later start while one runs ends at once (exit code 3); the dialog runs in a modal loop of
// its own that sees keys before the dialog manager, as the application's framework does.
//
// Its trace lines (what the driver's tests wait for):
//   "start screen W x H"      at process start (the screen the process sees)
//   "ready"                   once the dialog is shown
//   "key down VK"             WM_KEYDOWN of Ctrl, Delete, A or Enter seen by the modal loop
//   "select all N"            Ctrl+A: every list item selected
//   "snap box answered N"     the owner-drawn button's error box closed with button N
//   "delete box answered N"   the Delete button's question closed with button N
//   "NM_DBLCLK N", "NM_RCLICK N"   list view item N (or -1) double- or right-clicked
//   "preview clicked", "mouse move X Y" (client coordinates of the dialog)
//   "WM_CLOSE", "IDCANCEL", "WM_QUERYENDSESSION", "PBT_APMSUSPEND", "WM_DISPLAYCHANGE W x H",
//   "WM_SYSCOMMAND 0xN", "WM_DUMMY_DOUBLE N", "busy done", "hang", "end N" (the exit code)
// Section DUMMY of corvasel.ini: StartError=1 shows the application's start-up error box
// (no owner, task-modal) from inside the dialog's initialisation and then ends.
// Lang.ini next to it: section Texts, key Snap gives the owner-drawn button's box text.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "AppDummyIds.h"
#include "TraceLog.h"

namespace {

const wchar_t kInstanceName[] = L"GlimmoraDriverDummy-{6B0F4C52-1D8A-4E53-9C1E-3A4F5B6C7D8E}";
const int kLaterInstanceExit = 3;

bool g_ctrlDown = false;
bool g_startError = false;
bool g_ended = false;
int g_endCode = 0;
POINT g_lastMove = {-1, -1};

std::wstring FolderFile(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L'\\') + 1) + name;
}

std::wstring SnapText() {
    wchar_t text[256];
    ::GetPrivateProfileStringW(L"Texts", L"Snap", L"Snapshot failed.", text, 256, FolderFile(L"Lang.ini").c_str());
    return text;
}

void DrawItem(const DRAWITEMSTRUCT* dis) {
    if (dis->CtlID == IDC_DUMMY_PREVIEW) {
        HBRUSH brush = ::CreateSolidBrush(DUMMY_PREVIEW_COLOUR);
        ::FillRect(dis->hDC, &dis->rcItem, brush);
        ::DeleteObject(brush);
        return;
    }
    // The owner-drawn button: a dark face, lighter while pressed.
    HBRUSH brush = ::CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(120, 120, 160) : RGB(60, 60, 90));
    ::FillRect(dis->hDC, &dis->rcItem, brush);
    ::DeleteObject(brush);
    ::SetBkMode(dis->hDC, TRANSPARENT);
    ::SetTextColor(dis->hDC, RGB(255, 255, 255));
    RECT rc = dis->rcItem;
    ::DrawTextW(dis->hDC, L"Snap", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void InitList(HWND list) {
    const wchar_t* names[] = {L"one", L"two", L"three"};
    for (int i = 0; i < 3; ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<wchar_t*>(names[i]);
        ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void SetResult(HWND dlg, LRESULT result) {
    ::SetWindowLongPtrW(dlg, DWLP_MSGRESULT, result);
}

void End(HWND dlg, int code) {
    TraceLog("end %d", code);
    g_endCode = code;
    g_ended = true;
    ::EndDialog(dlg, code);
}

INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        if (g_startError) {
            // As the application's start-up failure: the dialog exists but is not shown yet.
            int answer = ::MessageBoxW(nullptr, L"No video capture device was detected on your system.", L"Error!",
                                       MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
            TraceLog("start error box answered %d", answer);
            End(dlg, 0);
            return TRUE;
        }
        InitList(::GetDlgItem(dlg, IDC_DUMMY_THUMBNAILS));
        ::SetWindowPos(dlg, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::SetWindowTextW(dlg, L"" DUMMY_CAPTION);
        // The keyboard starts in the list, as in the application's thumbnail strip.
        ::SetFocus(::GetDlgItem(dlg, IDC_DUMMY_THUMBNAILS));
        return FALSE;
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_DUMMY_SNAP: {
            int answer = ::MessageBoxW(dlg, SnapText().c_str(), L"Error!", MB_OK | MB_ICONEXCLAMATION);
            TraceLog("snap box answered %d", answer);
            return TRUE;
        }
        case IDC_DUMMY_DELETE: {
            int answer = ::MessageBoxW(nullptr, L"Delete the selected pictures?", L"Delete",
                                       MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
            TraceLog("delete box answered %d", answer);
            return TRUE;
        }
        case IDC_DUMMY_PREVIEW:
            if (HIWORD(wParam) == STN_CLICKED) TraceLog("preview clicked");
            return TRUE;
        case IDOK:
            // Enter never ends the dialog, as in the application.
            TraceLog("IDOK");
            return TRUE;
        case IDCANCEL:
            TraceLog("IDCANCEL");
            End(dlg, IDCANCEL);
            return TRUE;
        }
        break;
    case WM_NOTIFY: {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr->idFrom == IDC_DUMMY_THUMBNAILS && (hdr->code == NM_DBLCLK || hdr->code == NM_RCLICK)) {
            const NMITEMACTIVATE* act = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            TraceLog("%s %d", hdr->code == NM_DBLCLK ? "NM_DBLCLK" : "NM_RCLICK", act->iItem);
        }
        break;
    }
    case WM_MOUSEMOVE: {
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (pt.x != g_lastMove.x || pt.y != g_lastMove.y) TraceLog("mouse move %d %d", pt.x, pt.y);
        g_lastMove = pt;
        break;
    }
    case WM_CLOSE:
        TraceLog("WM_CLOSE");
        break;  // the dialog manager turns it into IDCANCEL
    case WM_QUERYENDSESSION:
        TraceLog("WM_QUERYENDSESSION");
        SetResult(dlg, TRUE);
        return TRUE;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMSUSPEND) {
            TraceLog("PBT_APMSUSPEND");
            End(dlg, 0);
            return TRUE;
        }
        break;
    case WM_DISPLAYCHANGE:
        TraceLog("WM_DISPLAYCHANGE %d x %d", LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == 0x0010) {
            TraceLog("WM_SYSCOMMAND 0x%x", static_cast<unsigned>(wParam));
            return TRUE;
        }
        break;
    case WM_DUMMY_DOUBLE:
        TraceLog("WM_DUMMY_DOUBLE %d", static_cast<int>(wParam));
        SetResult(dlg, static_cast<LRESULT>(wParam * 2));
        return TRUE;
    case WM_DUMMY_BUSY:
        ::Sleep(static_cast<DWORD>(wParam));
        TraceLog("busy done");
        SetResult(dlg, TRUE);
        return TRUE;
    case WM_DUMMY_HANG:
        TraceLog("hang");
        ::Sleep(INFINITE);
        return TRUE;
    }
    return FALSE;
}

// Keys seen before the dialog manager, as the application's PreTranslateMessage sees them.
bool PreTranslate(HWND dlg, const MSG& msg) {
    if (msg.message == WM_KEYUP && msg.wParam == VK_CONTROL) g_ctrlDown = false;
    if (msg.message != WM_KEYDOWN) return false;
    switch (msg.wParam) {
    case VK_CONTROL:
        g_ctrlDown = true;
        TraceLog("key down %d", static_cast<int>(msg.wParam));
        return true;
    case VK_DELETE:
    case VK_RETURN:
        TraceLog("key down %d", static_cast<int>(msg.wParam));
        return msg.wParam == VK_DELETE;
    case 'A':
        TraceLog("key down %d", static_cast<int>(msg.wParam));
        if (g_ctrlDown) {
            HWND list = ::GetDlgItem(dlg, IDC_DUMMY_THUMBNAILS);
            LVITEMW state = {};
            state.stateMask = LVIS_SELECTED;
            state.state = LVIS_SELECTED;
            ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
            TraceLog("select all %d", static_cast<int>(::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)));
        }
        return true;
    }
    return false;
}

int RunDialog(HINSTANCE instance) {
    // The modal dialog the way a framework runs it: created, then our own loop until it ends
    // (an end during its initialisation skips the loop).
    HWND dlg = ::CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_DUMMY), nullptr, DialogProc, 0);
    if (!dlg) return -1;
    if (!g_ended) TraceLog("ready");
    MSG msg;
    while (!g_ended && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (PreTranslate(dlg, msg)) continue;
        if (::IsDialogMessageW(dlg, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    ::DestroyWindow(dlg);
    return g_endCode;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4100, kInstanceName);
    const bool first = mapping && ::GetLastError() == 0;
    if (!first) {
        if (mapping) ::CloseHandle(mapping);
        return kLaterInstanceExit;
    }
    ReadLogLevel();
    TraceLog("start screen %d x %d", ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    g_startError = ::GetPrivateProfileIntW(L"DUMMY", L"StartError", 0, FolderFile(L"corvasel.ini").c_str()) != 0;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    const int code = RunDialog(instance);
    ::CloseHandle(mapping);
    return code;
}
