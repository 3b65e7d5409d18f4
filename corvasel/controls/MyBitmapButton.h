// MyBitmapButton: the framework's bitmap button that, when the mouse pointer moves over it,
// loads a lighter hover picture chosen by its control id and its state byte m_nHoverState,
// and repaints itself. Turning the picture back is its owner's job; the owner also sets
// m_nHoverState 2 for the record button's recording look.
//
// m_nHoverState: 0 normal pictures loaded, 1 hover pictures loaded, 2 the record button shows
// its recording picture; for control 1028 the even values 0 to 12 name a resolution picture and
// the odd values 1 to 13 its hovered form.
//
// Threads: user-interface thread only.
#pragma once
#include <afx/Afx.h>

class MyBitmapButton : public CBitmapButton {
    DECLARE_DYNAMIC(MyBitmapButton)
public:
    MyBitmapButton();
    ~MyBitmapButton() override;

    BYTE m_nHoverState;

protected:
    void OnMouseMove(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
