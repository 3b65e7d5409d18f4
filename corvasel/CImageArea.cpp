#include "CImageArea.h"

#include "CorvaselDlg.h"
#include "resource.h"

CImageArea::~CImageArea() = default;

BEGIN_MESSAGE_MAP(CImageArea, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CImageArea::OnPaint() {
    PAINTSTRUCT ps;
    BeginPaint(&ps);
    auto* pParent = dynamic_cast<CCorvaselDlg*>(GetParent());
    if (pParent && pParent->m_ListThumbnail.GetItemCount() > 0) pParent->DrawSelectedImage();
    EndPaint(&ps);
}
