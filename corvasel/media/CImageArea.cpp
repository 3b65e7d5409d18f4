#include "CImageArea.h"

#include <commctrl.h>

#include "CSelectedImageOwner.h"
#include "resource.h"

CImageArea::~CImageArea() = default;

BEGIN_MESSAGE_MAP(CImageArea, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CImageArea::OnPaint() {
    PAINTSTRUCT ps;
    BeginPaint(&ps);
    CWnd* pParent = GetParent();
    if (pParent && pParent->SendDlgItemMessage(IDC_THUMBNAIL_LIST, LVM_GETITEMCOUNT, 0, 0) > 0) {
        if (auto* pOwner = dynamic_cast<CSelectedImageOwner*>(pParent)) pOwner->DrawSelectedImage();
    }
    EndPaint(&ps);
}
