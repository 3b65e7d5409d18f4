// The main dialog's one timer handler. The redraw timer is looked at first and ends the
// handling; the others follow in the order record clock, thumbnail retry, preview rebuild.
// Each tick's action writes the entry line "OnTimer[IN] ==>" with its timer's name and ends
// with "OnTimer[OUT]".
#include "AppGlobals.h"
#include "CorvaselDlg.h"
#include "TraceScope.h"

void CCorvaselDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == RedrawResMenuTimer) {
        RedrawResMenuTick();
        return;
    }
    if (nIDEvent == RecordClockTimer) {
        RecordClockTick();
    } else if (nIDEvent == ThumbRetryTimer) {
        const TraceScope trace("CCorvaselDlg::OnTimer[IN] ==>ThumbRetryTimer", "CCorvaselDlg::OnTimer[OUT]");
        KillTimer(ThumbRetryTimer);
        OnBnClickedDirectory();
    } else if (nIDEvent == RebuildGraphTimer) {
        RebuildGraphTick();
    }
}
