// CSelectedImageOwner: what an image area asks of its parent window, the dialog that holds the
// thumbnail strip: to paint the picture of the strip's last clicked item into the area.
//
// Threads: the user-interface thread.
#pragma once

class CSelectedImageOwner {
public:
    virtual void DrawSelectedImage() = 0;

protected:
    ~CSelectedImageOwner() = default;
};
