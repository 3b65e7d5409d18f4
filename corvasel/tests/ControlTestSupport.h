// Helpers of the control tests: a modeless dialog on the test template whose controls a test
// attaches, bitmap comparison, and message pumping.
#pragma once
#include <afx/Afx.h>

#include <functional>

#include "PixelCanvas.h"
#include "res/ControlTestResource.h"
#include "resource.h"

// A modeless test dialog; attach() runs in DoDataExchange to attach the test's controls.
class ControlDialog : public CDialog {
public:
    explicit ControlDialog(std::function<void(CDataExchange*)> attach) : CDialog(IDD_CONTROL_TEST), m_attach(attach) {}
    BOOL Open() { return Create(IDD_CONTROL_TEST); }

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        if (m_attach) m_attach(pDX);
    }

private:
    std::function<void(CDataExchange*)> m_attach;
};

// Pixels of a bitmap resource of the program.
testing_support::BitmapPixels ResourcePixels(UINT id);
// Pixels of a bitmap object (such as a button's loaded bitmap).
testing_support::BitmapPixels ObjectPixels(const CBitmap& bitmap);
// Number of pixels of the canvas's top-left area that differ from the picture.
int DifferingPixels(const testing_support::PixelCanvas& canvas, const testing_support::BitmapPixels& picture,
                    int x0 = 0, int y0 = 0);
// Dispatches this thread's messages for about ms milliseconds.
void PumpMessages(int ms);
