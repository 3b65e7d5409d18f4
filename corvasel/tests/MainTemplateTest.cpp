// The main dialog's template on the framework: its ten controls attach to the classes the
// dialog uses, and without OK or Cancel buttons Esc and the close request still end the modal
// dialog through its cancel command.
#include <gtest/gtest.h>

#include <afx/Afx.h>

#include "CImageTextButton.h"
#include "MyBitmapButton.h"
#include "MyListBox.h"
#include "resource.h"

namespace {

class MainTemplateDialog : public CDialog {
public:
    explicit MainTemplateDialog(UINT endMessage) : CDialog(IDD_CORVASEL_DIALOG), m_endMessage(endMessage) {}

    CStatic m_StaticPreview;
    CListCtrl m_ListThumbnail;
    MyBitmapButton m_BtnSnap, m_BtnRecord, m_BtnDelete;
    CImageTextButton m_BtnProperties, m_BtnResolution;
    MyListBox m_ListResolution;
    CListBox m_ListAudioDevice, m_ListAudioInput;
    int attached = 0;
    int destroyCalls = 0;
    DWORD resolutionStyle = 0;
    CRect audioDeviceRect;

    BOOL DestroyWindow() override {
        ++destroyCalls;
        return CDialog::DestroyWindow();
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_PREVIEW, m_StaticPreview);
        DDX_Control(pDX, IDC_THUMBNAIL_LIST, m_ListThumbnail);
        DDX_Control(pDX, IDC_SNAP, m_BtnSnap);
        DDX_Control(pDX, IDC_RECORD, m_BtnRecord);
        DDX_Control(pDX, IDC_DELIMG, m_BtnDelete);
        DDX_Control(pDX, IDC_PROPERTIES, m_BtnProperties);
        DDX_Control(pDX, IDC_RESOLUTION, m_BtnResolution);
        DDX_Control(pDX, IDC_RESOLUTION_SEL, m_ListResolution);
        DDX_Control(pDX, IDC_AUDIO_DEVICE, m_ListAudioDevice);
        DDX_Control(pDX, IDC_AUDIO_INPUT, m_ListAudioInput);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CWnd* controls[] = {&m_StaticPreview, &m_ListThumbnail, &m_BtnSnap,        &m_BtnRecord,       &m_BtnDelete,
                            &m_BtnProperties, &m_BtnResolution, &m_ListResolution, &m_ListAudioDevice, &m_ListAudioInput};
        for (CWnd* c : controls)
            if (c->m_hWnd && CWnd::FromHandlePermanent(c->m_hWnd) == c) ++attached;
        resolutionStyle = m_ListResolution.GetStyle();
        m_ListAudioDevice.GetWindowRect(&audioDeviceRect);
        PostMessage(m_endMessage == WM_CLOSE ? WM_CLOSE : WM_APP);
        return TRUE;
    }
    LRESULT OnApp(WPARAM, LPARAM) {
        ::PostMessageW(m_ListThumbnail.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    UINT m_endMessage;
};
BEGIN_MESSAGE_MAP(MainTemplateDialog, CDialog)
    ON_MESSAGE(WM_APP, OnApp)
END_MESSAGE_MAP()

class MainTemplateTest : public testing::TestWithParam<UINT> {};

TEST_P(MainTemplateTest, ControlsAttachAndTheDialogEndsThroughCancel) {
    MainTemplateDialog dlg(GetParam());
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(10, dlg.attached);
    EXPECT_EQ(1, dlg.destroyCalls);
    EXPECT_FALSE(dlg.resolutionStyle & WS_VISIBLE);
    EXPECT_TRUE((dlg.resolutionStyle & (LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS)) ==
                (LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS));
    EXPECT_GT(dlg.audioDeviceRect.Width(), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, MainTemplateTest, testing::Values(WM_KEYDOWN, WM_CLOSE),
                         [](const testing::TestParamInfo<UINT>& i) {
                             return std::string(i.param == WM_CLOSE ? "closeRequest" : "escapeKey");
                         });

}  // namespace
