// Message maps and dispatch on a modeless dialog from the test template: each entry kind of
// the application's map, the order WindowProc -> map -> default processing, map chains that
// name a base map directly, DDX_Control subclassing, and owner-draw reflection.
#include <gtest/gtest.h>

#include <afx/Afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "res/AfxTestResource.h"

namespace {

UINT g_uTestRegisteredMsg = ::RegisterWindowMessageW(L"AfxTest.RegisteredWindowMessage");

std::wstring Entry(const wchar_t* name, long long a = 0, long long b = 0, long long c = 0) {
    wchar_t buf[128];
    _snwprintf(buf, 128, L"%s %lld %lld %lld", name, a, b, c);
    buf[127] = 0;
    return buf;
}

class MapDialog : public CDialog {
public:
    MapDialog() : CDialog(IDD_TEST) {}
    std::vector<std::wstring> log;
    HICON dragIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    HDC eraseDc = nullptr;
    int paints = 0;
    int notifyOverrides = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER || message == WM_COMMAND) log.push_back(Entry(L"WindowProc", message));
        return CDialog::WindowProc(message, wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        ++notifyOverrides;
        return CDialog::OnNotify(wParam, lParam, pResult);
    }

protected:
    void OnSysCommand(UINT nID, LPARAM lParam) {
        log.push_back(Entry(L"OnSysCommand", nID, lParam));
        if ((nID & 0xFFF0) != 0x0010) CDialog::OnSysCommand(nID, lParam);
    }
    HCURSOR OnQueryDragIcon() { return dragIcon; }
    void OnPaint() {
        CPaintDC dc(this);
        ++paints;
    }
    void OnMouseMove(UINT nFlags, CPoint point) { log.push_back(Entry(L"OnMouseMove", nFlags, point.x, point.y)); }
    void OnClose() { log.push_back(Entry(L"OnClose")); }   // no default: the dialog stays
    void OnTimer(UINT_PTR nIDEvent) { log.push_back(Entry(L"OnTimer", static_cast<long long>(nIDEvent))); }
    BOOL OnQueryEndSession() {
        log.push_back(Entry(L"OnQueryEndSession"));
        return FALSE;
    }
    BOOL OnEraseBkgnd(CDC* pDC) {
        eraseDc = pDC->m_hDC;
        return 5;
    }
    void OnSize(UINT nType, int cx, int cy) { log.push_back(Entry(L"OnSize", nType, cx, cy)); }
    void OnWindowPosChanging(WINDOWPOS* lpwndpos) {
        if (!(lpwndpos->flags & SWP_NOMOVE)) lpwndpos->x = 33;
        CDialog::OnWindowPosChanging(lpwndpos);
    }
    void OnButton() { log.push_back(Entry(L"OnButton")); }
    void OnListSelChange() { log.push_back(Entry(L"OnListSelChange")); }
    void OnStaticDblClk() { log.push_back(Entry(L"OnStaticDblClk")); }
    void OnListViewClick(NMHDR* pNMHDR, LRESULT* pResult) {
        log.push_back(Entry(L"OnListViewClick", pNMHDR->code == static_cast<UINT>(NM_CLICK)));
        *pResult = 5;
    }
    LRESULT OnRegistered(WPARAM wParam, LPARAM lParam) {
        log.push_back(Entry(L"OnRegistered", static_cast<long long>(wParam), lParam));
        return 99;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MapDialog, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_MOUSEMOVE()
    ON_BN_CLICKED(IDC_BUTTON, OnButton)
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_LBN_SELCHANGE(IDC_LIST, OnListSelChange)
    ON_WM_QUERYENDSESSION()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_STN_DBLCLK(IDC_STATIC_NOTIFY, OnStaticDblClk)
    ON_WM_WINDOWPOSCHANGING()
    ON_NOTIFY(NM_CLICK, IDC_LISTVIEW, OnListViewClick)
    ON_REGISTERED_MESSAGE(g_uTestRegisteredMsg, OnRegistered)
END_MESSAGE_MAP()

class ModelessMapDialog : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Create(IDD_TEST)); }
    void TearDown() override { dlg.DestroyWindow(); }
    LRESULT Send(UINT m, WPARAM w = 0, LPARAM l = 0) { return ::SendMessageW(dlg.m_hWnd, m, w, l); }
    LRESULT Command(int id, int code) {
        return Send(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(dlg.m_hWnd, id)));
    }
    bool Logged(const std::wstring& e) const {
        for (const auto& x : dlg.log)
            if (x == e) return true;
        return false;
    }
    MapDialog dlg;
};

TEST_F(ModelessMapDialog, WindowMessagesReachTheirHandlersWithDecodedArguments) {
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80));
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5, 7));
    Send(WM_SYSCOMMAND, 0x0010, 0);
    Send(WM_CLOSE);
    EXPECT_TRUE(Logged(Entry(L"OnSize", SIZE_RESTORED, 120, 80)));
    EXPECT_TRUE(Logged(Entry(L"OnMouseMove", MK_LBUTTON, -5, 7)));
    EXPECT_TRUE(Logged(Entry(L"OnSysCommand", 0x0010, 0)));
    EXPECT_TRUE(Logged(Entry(L"OnClose")));
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));

    EXPECT_EQ(reinterpret_cast<LRESULT>(dlg.dragIcon), Send(WM_QUERYDRAGICON));
    EXPECT_EQ(0, Send(WM_QUERYENDSESSION));   // the handler's FALSE, not the default TRUE
    HDC dc = ::GetDC(dlg.m_hWnd);
    EXPECT_EQ(5, Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)));
    EXPECT_EQ(dc, dlg.eraseDc);
    ::ReleaseDC(dlg.m_hWnd, dc);
    EXPECT_EQ(99, Send(g_uTestRegisteredMsg, 4, 6));
    EXPECT_TRUE(Logged(Entry(L"OnRegistered", 4, 6)));
}

TEST_F(ModelessMapDialog, PaintingGoesThroughTheMapAndValidates) {
    dlg.UpdateWindow();
    const int before = dlg.paints;
    dlg.Invalidate(FALSE);
    dlg.UpdateWindow();
    EXPECT_EQ(before + 1, dlg.paints);
    EXPECT_FALSE(::GetUpdateRect(dlg.m_hWnd, nullptr, FALSE));
}

TEST_F(ModelessMapDialog, WindowProcSeesTheMessageBeforeTheMap) {
    dlg.log.clear();
    Send(WM_TIMER, 42);
    ASSERT_EQ(2u, dlg.log.size());
    EXPECT_EQ(Entry(L"WindowProc", WM_TIMER), dlg.log[0]);
    EXPECT_EQ(Entry(L"OnTimer", 42), dlg.log[1]);
}

TEST_F(ModelessMapDialog, ControlNotificationsAndNotifyEntries) {
    Command(IDC_BUTTON, BN_CLICKED);
    Command(IDC_LIST, LBN_SELCHANGE);
    Command(IDC_STATIC_NOTIFY, STN_DBLCLK);
    Command(IDC_STATIC_NOTIFY, STN_CLICKED);   // no entry: nothing logged
    EXPECT_TRUE(Logged(Entry(L"OnButton")));
    EXPECT_TRUE(Logged(Entry(L"OnListSelChange")));
    EXPECT_TRUE(Logged(Entry(L"OnStaticDblClk")));

    NMHDR hdr = {::GetDlgItem(dlg.m_hWnd, IDC_LISTVIEW), IDC_LISTVIEW, static_cast<UINT>(NM_CLICK)};
    EXPECT_EQ(5, Send(WM_NOTIFY, IDC_LISTVIEW, reinterpret_cast<LPARAM>(&hdr)));
    EXPECT_TRUE(Logged(Entry(L"OnListViewClick", 1)));
    NMHDR other = {hdr.hwndFrom, IDC_LISTVIEW, static_cast<UINT>(NM_DBLCLK)};
    Send(WM_NOTIFY, IDC_LISTVIEW, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(2, dlg.notifyOverrides);
    EXPECT_EQ(1, std::count(dlg.log.begin(), dlg.log.end(), Entry(L"OnListViewClick", 1)));
}

TEST_F(ModelessMapDialog, UnhandledMessagesGetTheDefaultProcessing) {
    wchar_t caption[64] = {};
    Send(WM_GETTEXT, 64, reinterpret_cast<LPARAM>(caption));
    EXPECT_STREQ(L"Afx test dialog", caption);
    // WM_WINDOWPOSCHANGING: the handler changes x, the default processing then applies it.
    ::SetWindowPos(dlg.m_hWnd, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rc;
    ::GetWindowRect(dlg.m_hWnd, &rc);
    EXPECT_EQ(33, rc.left);
    EXPECT_EQ(10, rc.top);
}

// --- map chains -------------------------------------------------------------------------

class ChainBase : public CDialog {
public:
    ChainBase() : CDialog(IDD_TEST) {}
    int baseTimer = 0, baseSize = 0, derivedTimer = 0;

protected:
    void OnTimer(UINT_PTR) { ++baseTimer; }
    void OnSize(UINT, int, int) { ++baseSize; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ChainBase, CDialog)
    ON_WM_TIMER()
    ON_WM_SIZE()
END_MESSAGE_MAP()

class ChainDerived : public ChainBase {
protected:
    void OnTimer(UINT_PTR) { ++derivedTimer; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ChainDerived, ChainBase)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// Its map names CDialog's map as its base: ChainBase's entries are not in its chain.
class ChainSkipping : public ChainBase {
protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ChainSkipping, CDialog)
END_MESSAGE_MAP()

TEST(MessageMapChain, MostDerivedEntryWinsAndBaseEntriesFollow) {
    ChainDerived dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    dlg.baseSize = 0;   // creation sizes the window once
    dlg.SendMessage(WM_TIMER, 1);
    dlg.SendMessage(WM_SIZE, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(1, dlg.derivedTimer);
    EXPECT_EQ(0, dlg.baseTimer);
    EXPECT_EQ(1, dlg.baseSize);
    dlg.DestroyWindow();
}

TEST(MessageMapChain, MapNamingAnIndirectBaseSkipsTheClassesBetween) {
    ChainSkipping dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    dlg.baseSize = 0;
    dlg.SendMessage(WM_TIMER, 1);
    dlg.SendMessage(WM_SIZE, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(0, dlg.baseTimer);
    EXPECT_EQ(0, dlg.baseSize);
    dlg.DestroyWindow();
}

// --- DDX and owner-draw reflection ------------------------------------------------------

class RecordingButton : public CButton {
public:
    int drawCalls = 0;
    HWND drawnItem = nullptr;
    int mouseMoves = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
        ++drawCalls;
        drawnItem = lpDIS->hwndItem;
    }

protected:
    void OnMouseMove(UINT, CPoint) { ++mouseMoves; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RecordingButton, CButton)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

class RecordingListBox : public CListBox {
public:
    int measureCalls = 0, drawCalls = 0, deleteCalls = 0;
    ULONG_PTR deletedData = 0;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
        ++measureCalls;
        lpMIS->itemHeight = 30;
    }
    void DrawItem(LPDRAWITEMSTRUCT) override { ++drawCalls; }
    void DeleteItem(LPDELETEITEMSTRUCT lpDIS) override {
        ++deleteCalls;
        deletedData = lpDIS->itemData;
    }
};

class DdxDialog : public CDialog {
public:
    DdxDialog() : CDialog(IDD_TEST) {}
    RecordingButton m_button;
    RecordingListBox m_list;
    CStatic m_static;
    CListCtrl m_listView;
    int exchanges = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        ++exchanges;
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_OWNERDRAW, m_button);
        DDX_Control(pDX, IDC_LIST, m_list);
        DDX_Control(pDX, IDC_STATIC_NOTIFY, m_static);
        DDX_Control(pDX, IDC_LISTVIEW, m_listView);
    }
};

TEST(DataExchange, DdxControlSubclassesOnceAndDetachesOnDestroy) {
    DdxDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    EXPECT_EQ(1, dlg.exchanges);
    const HWND hButton = ::GetDlgItem(dlg.m_hWnd, IDC_OWNERDRAW);
    EXPECT_EQ(hButton, dlg.m_button.m_hWnd);
    EXPECT_EQ(&dlg.m_button, CWnd::FromHandlePermanent(hButton));
    EXPECT_EQ(&dlg.m_listView, CWnd::FromHandle(::GetDlgItem(dlg.m_hWnd, IDC_LISTVIEW)));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&AfxWndProc), ::GetWindowLongPtrW(hButton, GWLP_WNDPROC));

    ::SendMessageW(hButton, WM_MOUSEMOVE, 0, 0);   // through the control's own map
    EXPECT_EQ(1, dlg.m_button.mouseMoves);

    dlg.UpdateData(FALSE);   // a second exchange attaches nothing anew
    EXPECT_EQ(2, dlg.exchanges);
    EXPECT_EQ(hButton, dlg.m_button.m_hWnd);

    dlg.DestroyWindow();
    EXPECT_EQ(nullptr, dlg.m_button.m_hWnd);
    EXPECT_EQ(nullptr, dlg.m_list.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hButton));
}

TEST(DataExchange, UnsubclassPutsTheControlsProcedureBack) {
    DdxDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    const HWND hStatic = dlg.m_static.m_hWnd;
    EXPECT_EQ(hStatic, dlg.m_static.UnsubclassWindow());
    EXPECT_NE(reinterpret_cast<LONG_PTR>(&AfxWndProc), ::GetWindowLongPtrW(hStatic, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hStatic));
    dlg.DestroyWindow();
}

TEST(OwnerDrawReflection, DrawMeasureAndDeleteReachTheControl) {
    DdxDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    EXPECT_EQ(0, dlg.m_list.AddString(L"row"));
    EXPECT_EQ(1, dlg.m_list.measureCalls);
    EXPECT_EQ(30, dlg.m_list.GetItemHeight(0));

    ::RedrawWindow(dlg.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    EXPECT_GE(dlg.m_button.drawCalls, 1);
    EXPECT_EQ(dlg.m_button.m_hWnd, dlg.m_button.drawnItem);
    EXPECT_GE(dlg.m_list.drawCalls, 1);

    dlg.m_list.SetItemData(0, 0x1234);
    dlg.m_list.DeleteString(0);
    EXPECT_EQ(1, dlg.m_list.deleteCalls);
    EXPECT_EQ(0x1234u, dlg.m_list.deletedData);
    dlg.DestroyWindow();
}

}  // namespace
