// Threads of the framework: AfxBeginThread workers, and registered thread messages that the
// modal loop hands to the application object's message map along its chain.
#include <gtest/gtest.h>

#include <afx/Afx.h>

#include <atomic>
#include <thread>

#include "ScriptedDialog.h"

namespace {

UINT g_uThreadTestMsg = ::RegisterWindowMessageW(L"AfxTest.RegisteredThreadMessage");

// --- registered thread messages through the application's map chain ---------------------

class InstanceBaseApp : public CWinApp {
public:
    int hits = 0;
    WPARAM lastW = 0;
    LPARAM lastL = 0;

protected:
    void OnInstanceMessage(WPARAM wParam, LPARAM lParam) {
        ++hits;
        lastW = wParam;
        lastL = lParam;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(InstanceBaseApp, CWinApp)
    ON_REGISTERED_THREAD_MESSAGE(g_uThreadTestMsg, OnInstanceMessage)
END_MESSAGE_MAP()

// Chains through InstanceBaseApp's map.
class FollowingApp : public InstanceBaseApp {
protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(FollowingApp, InstanceBaseApp)
END_MESSAGE_MAP()

// Names CWinApp's map as its base, as the capture application does: the entry is skipped.
class SkippingApp : public InstanceBaseApp {
protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SkippingApp, CWinApp)
END_MESSAGE_MAP()

// Runs a modal dialog that posts the registered message to its own thread, then ends.
INT_PTR PostDuringModalLoop() {
    ScriptedDialog dlg;
    dlg.onInit = [](ScriptedDialog& d) {
        ::PostThreadMessageW(::GetCurrentThreadId(), g_uThreadTestMsg, 7, 9);
        d.PostMessage(WM_APP);
    };
    dlg.onApp = [](ScriptedDialog& d, WPARAM, LPARAM) { d.EndDialog(IDOK); };
    return dlg.DoModal();
}

TEST(ThreadMessages, ReachAnEntryAlongTheMapChain) {
    FollowingApp app;
    EXPECT_EQ(&app, AfxGetThread());
    EXPECT_EQ(IDOK, PostDuringModalLoop());
    EXPECT_EQ(1, app.hits);
    EXPECT_EQ(7u, app.lastW);
    EXPECT_EQ(9, app.lastL);
}

TEST(ThreadMessages, AreDroppedWhenTheChainSkipsTheEntry) {
    SkippingApp app;
    EXPECT_EQ(IDOK, PostDuringModalLoop());
    EXPECT_EQ(0, app.hits);
}

TEST(ThreadMessages, TheApplicationObjectBelongsToItsThreadOnly) {
    FollowingApp app;
    CWinThread* seen = &app;
    std::thread other([&] { seen = AfxGetThread(); });
    other.join();
    EXPECT_EQ(nullptr, seen);
    EXPECT_EQ(&app, AfxGetApp());
}

// --- AfxBeginThread -----------------------------------------------------------------------

struct WorkerData {
    CWinThread* seenThread = nullptr;
    LPVOID seenParam = nullptr;
    int runs = 0;
};

UINT __cdecl Worker(LPVOID pParam) {
    auto* d = static_cast<WorkerData*>(pParam);
    d->seenThread = AfxGetThread();
    d->seenParam = pParam;
    ++d->runs;
    return 42;
}

UINT __cdecl ThrowingWorker(LPVOID) {
    AfxThrowFileException(CFileException::genericException);
}

TEST(BeginThread, RunsTheFunctionWithItsParameterOnItsOwnThreadObject) {
    WorkerData data;
    CWinThread* p = AfxBeginThread(Worker, &data, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, p);
    p->m_bAutoDelete = FALSE;   // keep the object to read its handle
    EXPECT_EQ(0, data.runs);     // suspended until resumed
    p->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(p->m_hThread, 10000));
    DWORD code = 0;
    ::GetExitCodeThread(p->m_hThread, &code);
    EXPECT_EQ(42u, code);
    EXPECT_EQ(1, data.runs);
    EXPECT_EQ(p, data.seenThread);
    EXPECT_EQ(&data, data.seenParam);
    delete p;
}

TEST(BeginThread, AutoDeletingWorkerAndAnExceptionInsideIt) {
    static std::atomic<int> done{0};
    done = 0;
    auto* p = AfxBeginThread([](LPVOID) -> UINT {
        done = 1;
        return 0;
    }, nullptr);
    ASSERT_NE(nullptr, p);
    for (int i = 0; i < 1000 && done == 0; ++i) ::Sleep(5);
    EXPECT_EQ(1, done.load());

    CWinThread* t = AfxBeginThread(ThrowingWorker, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, t);
    t->m_bAutoDelete = FALSE;
    t->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(t->m_hThread, 10000));
    DWORD code = 0;
    ::GetExitCodeThread(t->m_hThread, &code);
    EXPECT_EQ(static_cast<DWORD>(-1), code);   // caught at the thread start, process alive
    delete t;
}

}  // namespace
