// CCmdTarget: the base of every class with a message map. It finds the entries of a message,
// a command or a notification along the map chain (the class's own map first, then each base
// map named in BEGIN_MESSAGE_MAP) and calls the first that matches.
//
// Threads: maps are read-only data; dispatch runs on the thread that owns the target.
#pragma once
#include "AfxMsgMap.h"
#include "CObject.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    static const AFX_MSGMAP* GetThisMessageMap();

    // Commands (nCode = the WM_COMMAND notification code) and notifications (nCode =
    // MAKELONG(code, WM_NOTIFY), pExtra = AFX_NOTIFY*). TRUE when an entry handled it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

protected:
    CCmdTarget() = default;
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // First entry of one of the two kinds for the message, along the map chain; NULL when none.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nKindByValue, UINT nKindByVariable, UINT message) const;
    // Calls an entry's handler; returns the result it left.
    LRESULT CallEntry(const AFX_MSGMAP_ENTRY* pEntry, UINT message, WPARAM wParam, LPARAM lParam, void* pExtra = nullptr);
};
