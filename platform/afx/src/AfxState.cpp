// Framework state: per-thread state, the application pointer, the resource handle, the
// permanent window map and the temporary wrapper maps, the creation hook, and the message pump.
#include "AfxState.h"

#include "afx/AfxGlobals.h"
#include "afx/CDC.h"
#include "afx/CGdiObject.h"
#include "afx/CImageList.h"
#include "afx/CWinApp.h"
#include "afx/CWnd.h"

namespace {

// Constant-initialised, so the application object may use them from its constructor.
CWinApp* g_pApp = nullptr;
HINSTANCE g_hResource = nullptr;
HINSTANCE g_hInstance = nullptr;
SRWLOCK g_mapLock = SRWLOCK_INIT;
INIT_ONCE g_commonControlsOnce = INIT_ONCE_STATIC_INIT;

thread_local AfxThreadState t_state = {};

// Never destroyed: windows may be detached by static destructors after any other teardown.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
    static auto* map = new std::unordered_map<HWND, CWnd*>;
    return *map;
}

class SharedLock {
public:
    explicit SharedLock(bool exclusive) : m_exclusive(exclusive) {
        if (exclusive) ::AcquireSRWLockExclusive(&g_mapLock);
        else ::AcquireSRWLockShared(&g_mapLock);
    }
    ~SharedLock() {
        if (m_exclusive) ::ReleaseSRWLockExclusive(&g_mapLock);
        else ::ReleaseSRWLockShared(&g_mapLock);
    }
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;

private:
    bool m_exclusive;
};

LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    AfxThreadState* s = &t_state;
    // The input method's own windows may be created first; they are not the window asked for.
    if (code == HCBT_CREATEWND && s->pWndInit &&
        !(::GetClassLongPtrW(reinterpret_cast<HWND>(wParam), GCL_STYLE) & CS_IME)) {
        CWnd* pWnd = s->pWndInit;
        s->pWndInit = nullptr;
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (pWnd->Attach(hWnd)) {
            WNDPROC old = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
            pWnd->AfxSetSuperProc(old);
        }
    }
    return ::CallNextHookEx(s->hHookCbt, code, wParam, lParam);
}

BOOL CALLBACK InitCommonControlsOnce(PINIT_ONCE, PVOID, PVOID*) {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    return TRUE;
}

}  // namespace

AfxThreadState* AfxGetThreadState() {
    return &t_state;
}

void AfxSetCurrentThread(CWinThread* pThread) {
    t_state.pCurrentThread = pThread;
}

void AfxSetApp(CWinApp* pApp) {
    g_pApp = pApp;
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

CWinThread* AfxGetThread() {
    return t_state.pCurrentThread;
}

CWnd* AfxGetMainWnd() {
    CWinThread* p = AfxGetThread();
    return p ? p->GetMainWnd() : nullptr;
}

LPCWSTR AfxGetAppName() {
    CWinApp* app = AfxGetApp();
    if (!app) return L"";
    if (!app->m_pszAppName) app->SetDefaultAppName();
    return app->m_pszAppName;
}

HINSTANCE AfxGetResourceHandle() {
    return g_hResource ? g_hResource : ::GetModuleHandleW(nullptr);
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    g_hResource = hInstResource;
}

HINSTANCE AfxGetInstanceHandle() {
    return g_hInstance ? g_hInstance : ::GetModuleHandleW(nullptr);
}

void AfxSetInstanceHandle(HINSTANCE hInstance) {
    g_hInstance = hInstance;
}

void AfxEnableControlContainer() {}

CWnd* AfxLookupPermanent(HWND hWnd) {
    if (!hWnd) return nullptr;
    SharedLock lock(false);
    auto& map = PermanentMap();
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

bool AfxAddPermanent(HWND hWnd, CWnd* pWnd) {
    SharedLock lock(true);
    return PermanentMap().emplace(hWnd, pWnd).second;
}

void AfxRemovePermanent(HWND hWnd, CWnd* pWnd) {
    SharedLock lock(true);
    auto& map = PermanentMap();
    auto it = map.find(hWnd);
    if (it != map.end() && it->second == pWnd) map.erase(it);
}

AfxTempMaps& AfxGetTempMaps() {
    if (!t_state.pTempMaps) t_state.pTempMaps = new AfxTempMaps;
    return *t_state.pTempMaps;
}

void AfxDeleteTempMaps() {
    AfxTempMaps* maps = t_state.pTempMaps;
    if (!maps) return;
    t_state.pTempMaps = nullptr;   // a destructor below may make new temporaries
    for (auto& e : maps->windows) {
        e.second->m_hWnd = nullptr;
        delete e.second;
    }
    for (auto& e : maps->dcs) {
        e.second->Detach();
        delete e.second;
    }
    for (auto& e : maps->gdiObjects) {
        e.second->Detach();
        delete e.second;
    }
    for (auto& e : maps->imageLists) {
        e.second->Detach();
        delete e.second;
    }
    delete maps;
}

void AfxHookWindowCreate(CWnd* pWnd) {
    AfxThreadState* s = &t_state;
    if (s->nHookDepth++ == 0) s->hHookCbt = ::SetWindowsHookExW(WH_CBT, &CbtFilterHook, nullptr, ::GetCurrentThreadId());
    s->pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate() {
    AfxThreadState* s = &t_state;
    BOOL attached = s->pWndInit == nullptr;
    s->pWndInit = nullptr;
    if (--s->nHookDepth == 0 && s->hHookCbt) {
        ::UnhookWindowsHookEx(s->hHookCbt);
        s->hHookCbt = nullptr;
    }
    return attached;
}

void AfxInitCommonControls() {
    ::InitOnceExecuteOnce(&g_commonControlsOnce, &InitCommonControlsOnce, nullptr, nullptr);
}

const MSG* AfxGetCurrentMessage() {
    return &t_state.msgCur;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    CWinThread* pThread = AfxGetThread();
    if (pThread) return pThread->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AfxPumpMessage() {
    CWinThread* pThread = AfxGetThread();
    if (pThread) return pThread->PumpMessage();
    MSG& msg = t_state.msgCur;
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) return FALSE;
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

void AfxPostQuitMessage(int nExitCode) {
    ::PostQuitMessage(nExitCode);
}
