// CCorvaselApp: the application object. A later instance ends at once; the first runs the
// main dialog modally, and the process ends when the dialog closes (InitInstance returns FALSE
// in both cases, so the framework runs no message loop of its own).
//
// Its message map goes straight to CWinApp's, past CSingleInstanceApp's: the registered
// message of a later start is dropped, and the running instance does not react to it.
//
// Threads: the user-interface thread.
#pragma once
#include "SingleInstanceApp.h"

// Name of the single-instance file mapping and of its registered window message.
#define CORVASEL_INSTANCE_NAME L"{49E4CD26-9489-4474-91B0-2A30F6CA3097}"

class CCorvaselApp : public CSingleInstanceApp {
public:
    CCorvaselApp();

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CCorvaselApp theApp;
