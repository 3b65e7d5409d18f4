// Message maps: each class that handles messages declares DECLARE_MESSAGE_MAP() and lists its
// handlers between BEGIN_MESSAGE_MAP(theClass, baseClass) and END_MESSAGE_MAP(). The base map
// named there is searched after the class's own map, so the chain follows the maps as written,
// not the C++ bases (a map may name an indirect base's map and skip the classes between).
// Within the chain the first entry that matches is called; an entry handles its message
// completely (a handler that wants the default processing calls Default()).
//
// Each entry holds a small thunk (a captureless lambda written inside theClass's own map
// function, so it may call protected and private handlers) that unpacks WPARAM and LPARAM into
// the handler's arguments, as the MFC handler signatures give them.
#pragma once
#include "AfxDefs.h"

struct AfxMsgCall {
    UINT message;
    WPARAM wParam;   // command and notification entries: the control id
    LPARAM lParam;
    LRESULT result;
    void* pExtra;    // notification entries: the AFX_NOTIFY of the call
};

typedef void (*AFX_PMSGTHUNK)(CCmdTarget* pTarget, AfxMsgCall& call);

enum AfxEntryKind : UINT {
    AfxEntryEnd = 0,
    AfxEntryWindow,            // window message, by value
    AfxEntryRegistered,        // window message, by the UINT variable that holds it
    AfxEntryCommand,           // WM_COMMAND: notification code and control id range
    AfxEntryNotify,            // WM_NOTIFY: notification code and control id range
    AfxEntryThread,            // thread message (no window), by value
    AfxEntryRegisteredThread,  // thread message, by the UINT variable that holds it
};

struct AFX_MSGMAP_ENTRY {
    UINT nKind;
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    const UINT* pnMessage;
    AFX_PMSGTHUNK pfnThunk;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

#define DECLARE_MESSAGE_MAP()                          \
public:                                                \
    static const AFX_MSGMAP* GetThisMessageMap();      \
                                                       \
protected:                                             \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                               \
        using ThisClass [[maybe_unused]] = theClass;                                \
        using TheBaseClass = baseClass;                                             \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                   \
    {AfxEntryEnd, 0, 0, 0, 0, nullptr, nullptr}};                                           \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                     \
    }

// The body runs with pThis_ (the object as ThisClass) and call_ (the AfxMsgCall).
#define AFX_MAP_THUNK(...)                                          \
    [](CCmdTarget* pTarget_, AfxMsgCall& call_) {                   \
        ThisClass* pThis_ = static_cast<ThisClass*>(pTarget_);     \
        (void)pThis_;                                               \
        (void)call_;                                                \
        __VA_ARGS__;                                                \
    }
#define AFX_WND_ENTRY(msg, ...) {AfxEntryWindow, static_cast<UINT>(msg), 0, 0, 0, nullptr, AFX_MAP_THUNK(__VA_ARGS__)},

#define AFX_WP_ call_.wParam
#define AFX_LP_ call_.lParam

// Window messages, with the handler signatures of MFC.
#define ON_WM_CREATE() AFX_WND_ENTRY(WM_CREATE, call_.result = pThis_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(AFX_LP_)))
#define ON_WM_DESTROY() AFX_WND_ENTRY(WM_DESTROY, pThis_->OnDestroy())
#define ON_WM_PAINT() AFX_WND_ENTRY(WM_PAINT, pThis_->OnPaint())
#define ON_WM_ERASEBKGND() \
    AFX_WND_ENTRY(WM_ERASEBKGND, call_.result = pThis_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(AFX_WP_))))
#define ON_WM_SYSCOMMAND() AFX_WND_ENTRY(WM_SYSCOMMAND, pThis_->OnSysCommand(static_cast<UINT>(AFX_WP_), AFX_LP_))
#define ON_WM_QUERYDRAGICON() \
    AFX_WND_ENTRY(WM_QUERYDRAGICON, call_.result = reinterpret_cast<LRESULT>(pThis_->OnQueryDragIcon()))
#define ON_WM_MOUSEMOVE() AFX_WND_ENTRY(WM_MOUSEMOVE, pThis_->OnMouseMove(static_cast<UINT>(AFX_WP_), CPoint(AFX_LP_)))
#define ON_WM_MOUSEHOVER() AFX_WND_ENTRY(WM_MOUSEHOVER, pThis_->OnMouseHover(static_cast<UINT>(AFX_WP_), CPoint(AFX_LP_)))
#define ON_WM_MOUSELEAVE() AFX_WND_ENTRY(WM_MOUSELEAVE, pThis_->OnMouseLeave())
#define ON_WM_LBUTTONDOWN() AFX_WND_ENTRY(WM_LBUTTONDOWN, pThis_->OnLButtonDown(static_cast<UINT>(AFX_WP_), CPoint(AFX_LP_)))
#define ON_WM_LBUTTONUP() AFX_WND_ENTRY(WM_LBUTTONUP, pThis_->OnLButtonUp(static_cast<UINT>(AFX_WP_), CPoint(AFX_LP_)))
#define ON_WM_LBUTTONDBLCLK() \
    AFX_WND_ENTRY(WM_LBUTTONDBLCLK, pThis_->OnLButtonDblClk(static_cast<UINT>(AFX_WP_), CPoint(AFX_LP_)))
#define ON_WM_CLOSE() AFX_WND_ENTRY(WM_CLOSE, pThis_->OnClose())
#define ON_WM_TIMER() AFX_WND_ENTRY(WM_TIMER, pThis_->OnTimer(static_cast<UINT_PTR>(AFX_WP_)))
#define ON_WM_QUERYENDSESSION() AFX_WND_ENTRY(WM_QUERYENDSESSION, call_.result = pThis_->OnQueryEndSession())
#define ON_WM_ENDSESSION() AFX_WND_ENTRY(WM_ENDSESSION, pThis_->OnEndSession(static_cast<BOOL>(AFX_WP_)))
#define ON_WM_SIZE()                                                                                  \
    AFX_WND_ENTRY(WM_SIZE, pThis_->OnSize(static_cast<UINT>(AFX_WP_), static_cast<short>(LOWORD(AFX_LP_)), \
                                          static_cast<short>(HIWORD(AFX_LP_))))
#define ON_WM_WINDOWPOSCHANGING() \
    AFX_WND_ENTRY(WM_WINDOWPOSCHANGING, pThis_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(AFX_LP_)))
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_WND_ENTRY(WM_WINDOWPOSCHANGED, pThis_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(AFX_LP_)))
#define ON_WM_SETFOCUS() AFX_WND_ENTRY(WM_SETFOCUS, pThis_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(AFX_WP_))))
#define ON_WM_KILLFOCUS() AFX_WND_ENTRY(WM_KILLFOCUS, pThis_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(AFX_WP_))))
#define ON_WM_ENABLE() AFX_WND_ENTRY(WM_ENABLE, pThis_->OnEnable(static_cast<BOOL>(AFX_WP_)))
#define ON_WM_SYSCOLORCHANGE() AFX_WND_ENTRY(WM_SYSCOLORCHANGE, pThis_->OnSysColorChange())
#define ON_WM_DRAWITEM()                                                                                    \
    AFX_WND_ENTRY(WM_DRAWITEM, pThis_->OnDrawItem(static_cast<int>(AFX_WP_), reinterpret_cast<LPDRAWITEMSTRUCT>(AFX_LP_)); \
                  call_.result = TRUE)
#define ON_WM_MEASUREITEM()                                                                                 \
    AFX_WND_ENTRY(WM_MEASUREITEM,                                                                           \
                  pThis_->OnMeasureItem(static_cast<int>(AFX_WP_), reinterpret_cast<LPMEASUREITEMSTRUCT>(AFX_LP_)); \
                  call_.result = TRUE)
#define ON_WM_COMPAREITEM()        \
    AFX_WND_ENTRY(WM_COMPAREITEM, \
                  call_.result = pThis_->OnCompareItem(static_cast<int>(AFX_WP_), reinterpret_cast<LPCOMPAREITEMSTRUCT>(AFX_LP_)))
#define ON_WM_DELETEITEM()                                                                                  \
    AFX_WND_ENTRY(WM_DELETEITEM,                                                                            \
                  pThis_->OnDeleteItem(static_cast<int>(AFX_WP_), reinterpret_cast<LPDELETEITEMSTRUCT>(AFX_LP_)); \
                  call_.result = TRUE)

// Any window message: LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) AFX_WND_ENTRY(message, call_.result = pThis_->memberFxn(AFX_WP_, AFX_LP_))
// A message whose number is held in a UINT variable (RegisterWindowMessage): LRESULT memberFxn(WPARAM, LPARAM).
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    {AfxEntryRegistered, 0, 0, 0, 0, &(nMessageVariable),  \
     AFX_MAP_THUNK(call_.result = pThis_->memberFxn(AFX_WP_, AFX_LP_))},

// Thread messages (posted with no window), for CWinThread and CWinApp maps: void memberFxn(WPARAM, LPARAM).
#define ON_THREAD_MESSAGE(message, memberFxn) \
    {AfxEntryThread, static_cast<UINT>(message), 0, 0, 0, nullptr, AFX_MAP_THUNK(pThis_->memberFxn(AFX_WP_, AFX_LP_))},
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn)  \
    {AfxEntryRegisteredThread, 0, 0, 0, 0, &(nMessageVariable), \
     AFX_MAP_THUNK(pThis_->memberFxn(AFX_WP_, AFX_LP_))},

// Commands and control notifications (WM_COMMAND): void memberFxn().
#define ON_COMMAND(id, memberFxn) \
    {AfxEntryCommand, WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, AFX_MAP_THUNK(pThis_->memberFxn())},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                          \
    {AfxEntryCommand, WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr, \
     AFX_MAP_THUNK(pThis_->memberFxn(static_cast<UINT>(AFX_WP_)))},
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                                 \
    {AfxEntryCommand, WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id), \
     nullptr, AFX_MAP_THUNK(pThis_->memberFxn())},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// Notifications (WM_NOTIFY): void memberFxn(NMHDR* pNotifyStruct, LRESULT* pResult).
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                              \
    {AfxEntryNotify, WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id), \
     nullptr, AFX_MAP_THUNK(AFX_NOTIFY* pNotify_ = static_cast<AFX_NOTIFY*>(call_.pExtra);                    \
                            pThis_->memberFxn(pNotify_->pNMHDR, pNotify_->pResult))},
