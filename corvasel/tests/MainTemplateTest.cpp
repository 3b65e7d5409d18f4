// The main dialog's template under the application's own dialog class: its data exchange
// attaches each control member to the control of its id, and without OK or Cancel buttons Esc
// and the close request still end the modal dialog through its cancel command. The probe keeps
// the dialog's start-up (camera, graphs, folders) out: its OnInitDialog runs the framework's
// part only, which is where the controls are attached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <afx/Afx.h>

#include "CorvaselDlg.h"
#include "resource.h"

namespace {

struct Binding {
    const char* member;
    CWnd& (*control)(CCorvaselDlg&);
    int id;
};

// Each member the dialog's code uses, and the template's control it must stand for.
#define BINDING(member, id) {#member, [](CCorvaselDlg& d) -> CWnd& { return d.member; }, id}
const Binding kBindings[] = {
    BINDING(m_StaticPreview, IDC_PREVIEW),
    BINDING(m_ListThumbnail, IDC_THUMBNAIL_LIST),
    BINDING(m_BtnSnap, IDC_SNAP),
    BINDING(m_BtnRecord, IDC_RECORD),
    BINDING(m_BtnDelete, IDC_DELIMG),
    BINDING(m_BtnProperties, IDC_PROPERTIES),
    BINDING(m_BtnResolution, IDC_RESOLUTION),
    BINDING(m_ListResolution, IDC_RESOLUTION_SEL),
    BINDING(m_ListAudioDevice, IDC_AUDIO_DEVICE),
    BINDING(m_ListAudioInput, IDC_AUDIO_INPUT),
};
#undef BINDING

class MainTemplateProbe : public CCorvaselDlg {
public:
    explicit MainTemplateProbe(UINT endMessage) : m_endMessage(endMessage) {
        m_bSkipSaveSettings = true;   // no camera, no settings to save
    }

    std::vector<std::string> wrong;   // members not attached to their control, with what they hold
    int destroyCalls = 0;
    DWORD resolutionStyle = 0;
    CRect audioDeviceRect;

    BOOL DestroyWindow() override {
        if (m_hWnd) ++destroyCalls;
        return CCorvaselDlg::DestroyWindow();
    }

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (const Binding& b : kBindings) {
            CWnd& c = b.control(*this);
            if (c.m_hWnd && CWnd::FromHandlePermanent(c.m_hWnd) == &c && ::GetDlgCtrlID(c.m_hWnd) == b.id &&
                ::GetParent(c.m_hWnd) == m_hWnd)
                continue;
            wrong.push_back(std::string(b.member) + " holds " +
                            (c.m_hWnd ? "control " + std::to_string(::GetDlgCtrlID(c.m_hWnd)) : "no window"));
        }
        resolutionStyle = m_ListResolution.GetStyle();
        m_ListAudioDevice.GetWindowRect(&audioDeviceRect);
        PostMessage(m_endMessage == WM_CLOSE ? WM_CLOSE : WM_APP);
        return TRUE;
    }

protected:
    LRESULT OnApp(WPARAM, LPARAM) {
        ::PostMessageW(m_ListThumbnail.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    UINT m_endMessage;
};
BEGIN_MESSAGE_MAP(MainTemplateProbe, CCorvaselDlg)
    ON_MESSAGE(WM_APP, OnApp)
END_MESSAGE_MAP()

class MainTemplateTest : public testing::TestWithParam<UINT> {};

TEST_P(MainTemplateTest, ControlsAttachAndTheDialogEndsThroughCancel) {
    MainTemplateProbe dlg(GetParam());
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(std::vector<std::string>{}, dlg.wrong);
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
