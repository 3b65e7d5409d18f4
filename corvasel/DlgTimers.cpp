// The main dialog's one timer handler. The redraw timer is looked at first and ends the
// handling; the others follow in the order record clock, thumbnail retry, preview rebuild.
#include "AppGlobals.h"
#include "CorvaselDlg.h"

void CCorvaselDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == RedrawResMenuTimer) {
        RedrawResMenuTick();
        return;
    }
    if (nIDEvent == RecordClockTimer) {
        RecordClockTick();
    } else if (nIDEvent == ThumbRetryTimer) {
        KillTimer(ThumbRetryTimer);
        OnBnClickedDirectory();
    } else if (nIDEvent == RebuildGraphTimer) {
        RebuildGraphTick();
    }
}
