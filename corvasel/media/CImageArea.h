// CImageArea: a picture area that, while its parent's thumbnail strip (control 1014) holds
// items, has its parent (a CSelectedImageOwner) paint the strip's last clicked picture into
// it. The main dialog holds one but never attaches it to a window.
//
// Threads: the user-interface thread.
#pragma once
#include <afx/Afx.h>

class CImageArea : public CStatic {
public:
    CImageArea() = default;
    ~CImageArea() override;

protected:
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};
