// ScriptedDialog's message map.
#include "ScriptedDialog.h"

BEGIN_MESSAGE_MAP(ScriptedDialog, CDialog)
    ON_MESSAGE(WM_APP, OnApp)
    ON_WM_TIMER()
    ON_WM_CLOSE()
END_MESSAGE_MAP()
