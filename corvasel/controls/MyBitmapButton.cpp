// MyBitmapButton: the hover picture table.
#include "MyBitmapButton.h"

#include "resource.h"

IMPLEMENT_DYNAMIC(MyBitmapButton, CBitmapButton)

BEGIN_MESSAGE_MAP(MyBitmapButton, CBitmapButton)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

struct HoverPictures {
    int nCtrlID;
    int nStateBefore;   // -1: any state
    UINT nUp;           // loaded as the up bitmap: the hover picture
    UINT nDown;         // loaded as the selected bitmap: the normal picture (0: none)
    int nStateAfter;    // -1: unchanged
};

const HoverPictures kHoverTable[] = {
    {IDC_SNAP, -1, IDB_SNAP_HOVER, IDB_SNAP, 1},
    {IDC_RECORD, 0, IDB_RECORD_HOVER, IDB_RECORD, 1},
    {IDC_RECORD, 2, IDB_RECORDING, 0, 2},
    {IDC_DELIMG, -1, IDB_DELETE_HOVER, IDB_DELETE, 1},
    {IDC_PROPERTIES, -1, IDB_PROPERTIES_HOVER, IDB_PROPERTIES, 1},
    {IDC_RESOLUTION, 0, IDB_RES_640X480_HOVER, IDB_RES_640X480, 1},
    {IDC_RESOLUTION, 2, IDB_RES_320X240_HOVER, IDB_RES_320X240, 3},
    {IDC_RESOLUTION, 4, IDB_RES_1280X800_HOVER, IDB_RES_1280X800, 5},
    {IDC_RESOLUTION, 6, IDB_RES_1280X1024_HOVER, IDB_RES_1280X1024, 7},
    {IDC_RESOLUTION, 8, IDB_RES_160X120_HOVER, IDB_RES_160X120, 9},
    {IDC_RESOLUTION, 10, IDB_RES_176X144_HOVER, IDB_RES_176X144, 11},
    {IDC_RESOLUTION, 12, IDB_RES_1280X720_HOVER, IDB_RES_1280X720, 13},
};

}  // namespace

MyBitmapButton::MyBitmapButton() : m_nHoverState(0) {}

MyBitmapButton::~MyBitmapButton() = default;

void MyBitmapButton::OnMouseMove(UINT, CPoint) {
    const int nCtrlID = GetDlgCtrlID();
    for (const HoverPictures& e : kHoverTable) {
        if (e.nCtrlID != nCtrlID || (e.nStateBefore >= 0 && e.nStateBefore != m_nHoverState)) continue;
        LoadBitmaps(e.nUp, e.nDown, 0, 0);
        if (e.nStateAfter >= 0) m_nHoverState = static_cast<BYTE>(e.nStateAfter);
        break;
    }
    // Repainted in every case; the message goes no further.
    InvalidateRect(nullptr, TRUE);
}
