// CImageArea: a picture area that paints the strip's last clicked picture stretched over its
// client area. The main dialog holds one but never attaches it to a window.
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
