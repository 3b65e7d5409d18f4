// CCmdTarget: message-map search and dispatch.
#include "afx/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

const AFX_MSGMAP_ENTRY kNoEntries[] = {{AfxEntryEnd, 0, 0, 0, 0, nullptr, nullptr}};
const AFX_MSGMAP kRootMap = {nullptr, kNoEntries};

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    return &kRootMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return &kRootMap;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nKindByValue, UINT nKindByVariable, UINT message) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nKind != AfxEntryEnd; ++e) {
            if (e->nKind == nKindByValue && e->nMessage == message) return e;
            // A variable still 0 (its registration failed or has not run) matches nothing.
            if (e->nKind == nKindByVariable && e->pnMessage && *e->pnMessage != 0 && *e->pnMessage == message) return e;
        }
    }
    return nullptr;
}

LRESULT CCmdTarget::CallEntry(const AFX_MSGMAP_ENTRY* pEntry, UINT message, WPARAM wParam, LPARAM lParam, void* pExtra) {
    AfxMsgCall call = {message, wParam, lParam, 0, pExtra};
    pEntry->pfnThunk(this, call);
    return call.result;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const bool notify = HIWORD(static_cast<UINT>(nCode)) == WM_NOTIFY;
    const UINT kind = notify ? AfxEntryNotify : AfxEntryCommand;
    const UINT code = notify ? LOWORD(static_cast<UINT>(nCode)) : static_cast<UINT>(nCode);
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nKind != AfxEntryEnd; ++e) {
            if (e->nKind != kind || nID < e->nID || nID > e->nLastID) continue;
            const UINT entryCode = notify ? LOWORD(e->nCode) : e->nCode;
            if (entryCode != code) continue;
            if (pHandlerInfo) return TRUE;   // only asked whether a handler exists
            CallEntry(e, notify ? WM_NOTIFY : WM_COMMAND, nID, 0, pExtra);
            return TRUE;
        }
    }
    return FALSE;
}
