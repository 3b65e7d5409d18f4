// The modal loop of CDialog: keys through PreTranslateMessage (Esc, Enter, Tab), WM_CLOSE,
// EndDialog during OnInitDialog, the virtual DestroyWindow at the end, the disabled parent,
// and timers that keep firing while a message box runs its own loop.
#include <gtest/gtest.h>

#include <afx/Afx.h>

#include <string>
#include <vector>

#include "ScriptedDialog.h"

namespace {

const int kAppDone = 55;

struct BoxSearch {
    HWND dialog;
    HWND found;
};

BOOL CALLBACK MatchMessageBox(HWND h, LPARAM p) {
    auto* s = reinterpret_cast<BoxSearch*>(p);
    wchar_t cls[32] = {};
    ::GetClassNameW(h, cls, 32);
    if (h != s->dialog && ::IsWindowVisible(h) && wcscmp(cls, L"#32770") == 0) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

// The first visible message box of this thread other than the dialog itself.
HWND FindMessageBox(HWND hDialog) {
    BoxSearch s = {hDialog, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &MatchMessageBox, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

TEST(ModalLoop, EscapeEndsTheDialogThroughCancelAndDestroysIt) {
    ScriptedDialog dlg;
    dlg.onInit = [](ScriptedDialog& d) { ::PostMessageW(d.Item(IDC_BUTTON), WM_KEYDOWN, VK_ESCAPE, 0); };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(1, dlg.destroyCalls);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

struct EnterCase {
    const char* name;
    bool consumeEnter;
    INT_PTR expected;
};

class EnterTest : public testing::TestWithParam<EnterCase> {};

TEST_P(EnterTest, EnterRunsOkUnlessPreTranslateTakesIt) {
    ScriptedDialog dlg;
    const bool consume = GetParam().consumeEnter;
    dlg.onPreTranslate = [consume](ScriptedDialog&, MSG* pMsg) {
        return consume && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN;
    };
    dlg.onInit = [](ScriptedDialog& d) {
        ::PostMessageW(d.Item(IDC_BUTTON), WM_KEYDOWN, VK_RETURN, 0);
        d.PostMessage(WM_APP);
    };
    dlg.onApp = [](ScriptedDialog& d, WPARAM, LPARAM) { d.EndDialog(kAppDone); };
    EXPECT_EQ(GetParam().expected, dlg.DoModal());
}

const EnterCase kEnterCases[] = {
    {"standardTranslationSendsIdOk", false, IDOK},
    {"consumedKeyKeepsTheDialogOpen", true, kAppDone},
};
INSTANTIATE_TEST_SUITE_P(Table, EnterTest, testing::ValuesIn(kEnterCases),
                         [](const testing::TestParamInfo<EnterCase>& i) { return std::string(i.param.name); });

TEST(ModalLoop, TabMovesTheFocusToTheNextTabStop) {
    ScriptedDialog dlg;
    int focusBefore = 0, focusAfter = 0;
    dlg.onInit = [&](ScriptedDialog& d) {
        ::SetFocus(d.Item(IDC_BUTTON));
        focusBefore = ::GetDlgCtrlID(::GetFocus());
        ::PostMessageW(d.Item(IDC_BUTTON), WM_KEYDOWN, VK_TAB, 0);
        d.PostMessage(WM_APP);
    };
    dlg.onApp = [&](ScriptedDialog& d, WPARAM, LPARAM) {
        focusAfter = ::GetDlgCtrlID(::GetFocus());
        d.EndDialog(kAppDone);
    };
    EXPECT_EQ(kAppDone, dlg.DoModal());
    EXPECT_EQ(IDC_BUTTON, focusBefore);
    EXPECT_EQ(IDOK, focusAfter);
}

TEST(ModalLoop, KeysOfAnAttachedControlPassItsPreTranslateFirst) {
    class LoggingListCtrl : public CListCtrl {
    public:
        std::vector<std::wstring>* pLog = nullptr;
        BOOL PreTranslateMessage(MSG* pMsg) override {
            if (pMsg->message == WM_KEYDOWN) pLog->push_back(L"control");
            return FALSE;
        }
    };
    std::vector<std::wstring> log;
    LoggingListCtrl list;
    list.pLog = &log;
    ScriptedDialog dlg;
    dlg.pLog = &log;
    dlg.onInit = [&](ScriptedDialog& d) {
        list.SubclassWindow(d.Item(IDC_LISTVIEW));
        ::PostMessageW(list.m_hWnd, WM_KEYDOWN, 'A', 0);
        d.PostMessage(WM_APP);
    };
    dlg.onApp = [](ScriptedDialog& d, WPARAM, LPARAM) { d.EndDialog(kAppDone); };
    EXPECT_EQ(kAppDone, dlg.DoModal());
    EXPECT_EQ((std::vector<std::wstring>{L"control", L"dialog"}), log);
}

TEST(ModalLoop, CloseBecomesCancelThroughTheDefaultProcessing) {
    ScriptedDialog dlg;
    dlg.onInit = [](ScriptedDialog& d) { d.PostMessage(WM_CLOSE); };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(1, dlg.closeCalls);
    EXPECT_EQ(1, dlg.destroyCalls);
}

TEST(ModalLoop, EndDialogDuringInitDialogSkipsTheLoop) {
    ScriptedDialog dlg;
    dlg.onInit = [](ScriptedDialog& d) { d.EndDialog(7); };
    EXPECT_EQ(7, dlg.DoModal());
    EXPECT_EQ(1, dlg.destroyCalls);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(ModalLoop, ParentIsDisabledWhileTheDialogRuns) {
    ScriptedDialog parent;
    ASSERT_TRUE(parent.Create(IDD_TEST));
    ScriptedDialog child(&parent);
    BOOL enabledDuring = TRUE;
    HWND ownerDuring = nullptr;
    child.onInit = [&](ScriptedDialog& d) {
        enabledDuring = ::IsWindowEnabled(parent.m_hWnd);
        ownerDuring = ::GetWindow(d.m_hWnd, GW_OWNER);
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(IDOK, child.DoModal());
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(parent.m_hWnd, ownerDuring);
    EXPECT_TRUE(::IsWindowEnabled(parent.m_hWnd));
    parent.DestroyWindow();
}

bool g_modalGuardFired = false;

void CALLBACK QuitModalLoops(HWND, UINT, UINT_PTR, DWORD) {
    g_modalGuardFired = true;
    ::PostQuitMessage(0);
}

TEST(ModalLoop, DestroyingTheWindowEndsTheLoop) {
    // The dialog's own guard timer goes with its window: a thread timer quits a loop that hangs.
    g_modalGuardFired = false;
    const UINT_PTR guard = ::SetTimer(nullptr, 0, 15000, &QuitModalLoops);
    ScriptedDialog dlg;
    dlg.onInit = [](ScriptedDialog& d) { d.PostMessage(WM_APP); };
    dlg.onApp = [](ScriptedDialog& d, WPARAM, LPARAM) { d.DestroyWindow(); };
    EXPECT_EQ(-1, dlg.DoModal());
    ::KillTimer(nullptr, guard);
    MSG quit;
    ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    EXPECT_FALSE(g_modalGuardFired);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(ModalLoop, MissingTemplateGivesMinusOne) {
    CDialog dlg(4711);
    EXPECT_EQ(-1, dlg.DoModal());
}

TEST(MessageBoxes, TimersFireWhileAMessageBoxIsOpen) {
    ScriptedDialog dlg;
    bool boxOpen = false;
    int ticksDuringBox = 0;
    int boxResult = 0;
    dlg.onInit = [](ScriptedDialog& d) {
        d.SetTimer(1, 30, nullptr);
        d.PostMessage(WM_APP);
    };
    dlg.onApp = [&](ScriptedDialog& d, WPARAM, LPARAM) {
        boxOpen = true;
        boxResult = d.MessageBox(L"Waiting for ticks", L"Tick box", MB_OK);
        boxOpen = false;
        d.KillTimer(1);
        d.EndDialog(kAppDone);
    };
    dlg.onTimer = [&](ScriptedDialog& d, UINT_PTR) {
        if (!boxOpen) return;
        if (++ticksDuringBox == 3) {
            HWND box = FindMessageBox(d.m_hWnd);
            if (box) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    };
    EXPECT_EQ(kAppDone, dlg.DoModal());
    EXPECT_GE(ticksDuringBox, 3);
    EXPECT_EQ(IDOK, boxResult);
}

TEST(MessageBoxes, AfxMessageBoxTakesTheApplicationTitleAndAnIcon) {
    CWinApp app;   // titled by the AFX_IDS_APP_TITLE string of the test resources
    ScriptedDialog dlg;
    app.m_pMainWnd = &dlg;
    std::wstring caption;
    HWND owner = nullptr, dialog = nullptr;
    bool hasExclamation = false;
    dlg.onInit = [&](ScriptedDialog& d) {
        dialog = d.m_hWnd;
        d.SetTimer(1, 50, nullptr);
        d.PostMessage(WM_APP);
    };
    dlg.onApp = [&](ScriptedDialog& d, WPARAM, LPARAM) {
        AfxMessageBox(L"Disk is full and can't capture any image.");
        // Not the main window when it goes: that would post WM_QUIT to this test thread.
        app.m_pMainWnd = nullptr;
        d.KillTimer(1);
        d.EndDialog(kAppDone);
    };
    dlg.onTimer = [&](ScriptedDialog& d, UINT_PTR) {
        HWND box = FindMessageBox(d.m_hWnd);
        if (!box) return;
        wchar_t text[128] = {};
        ::GetWindowTextW(box, text, 128);
        caption = text;
        owner = ::GetWindow(box, GW_OWNER);
        const HICON exclamation = ::LoadIconW(nullptr, IDI_EXCLAMATION);
        for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            if (reinterpret_cast<HICON>(::SendMessageW(c, STM_GETICON, 0, 0)) == exclamation) hasExclamation = true;
        }
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(kAppDone, dlg.DoModal());
    EXPECT_EQ(L"Afx Test Application", caption);
    EXPECT_EQ(dialog, owner);
    EXPECT_TRUE(hasExclamation);
}

}  // namespace
