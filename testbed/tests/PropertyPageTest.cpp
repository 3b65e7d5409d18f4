// The camera's property page in the frame the application opens (OleCreatePropertyFrame for
// the pages the camera names): what is typed reaches the camera at once, and the frame closes
// the way a user closes it.
#include <gtest/gtest.h>

#include <win/ComInit.h>

#include <string>

#include "PropertyFrame.h"
#include "TestbedTestSupport.h"

using Microsoft::WRL::ComPtr;
using namespace testbed_test;
using testing_support::PostClick;
using testing_support::PropertyFrame;

namespace {

const int kBrightnessEdit = 1001;  // the page's brightness field

ComPtr<IBaseFilter> BindFirstCamera() {
    ComPtr<ICreateDevEnum> enumerator;
    ComPtr<IEnumMoniker> monikers;
    ComPtr<IMoniker> moniker;
    ComPtr<IBaseFilter> camera;
    if (SUCCEEDED(
            ::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&enumerator))) &&
        enumerator->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers, 0) == S_OK &&
        monikers->Next(1, &moniker, nullptr) == S_OK)
        moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&camera));
    return camera;
}

long Brightness() {
    long value = -1000, flags = 0;
    ComPtr<IBaseFilter> camera = BindFirstCamera();
    ComPtr<IAMVideoProcAmp> procAmp;
    if (camera && SUCCEEDED(camera.As(&procAmp))) procAmp->Get(VideoProcAmp_Brightness, &value, &flags);
    return value;
}

class PropertyPageTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, RunRegistrationTool(L"install")); }
    void TearDown() override { EXPECT_EQ(0, RunRegistrationTool(L"reset-hardware")); }
    win::ComInit com{COINIT_MULTITHREADED};
};

// The camera the frame shows, bound on the frame's thread as the application binds it.
ComPtr<IUnknown> FirstCamera() {
    return BindFirstCamera();
}

}  // namespace

TEST_F(PropertyPageTest, TypedValuesReachTheCameraAtOnce) {
    PropertyFrame frame(FirstCamera);
    ASSERT_TRUE(frame.WaitForControl(kBrightnessEdit)) << "the frame with the camera's page";
    HWND edit = frame.Control(kBrightnessEdit);
    wchar_t shown[16] = {};
    ::GetWindowTextW(edit, shown, 16);
    EXPECT_EQ(std::to_wstring(Brightness()), shown) << "the page shows the camera's value";

    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-30"));
    EXPECT_EQ(-30, Brightness()) << "while the frame is open";
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"500"));
    EXPECT_EQ(-30, Brightness()) << "a value out of range changes nothing";

    HWND ok = frame.Button(L"OK");
    ASSERT_TRUE(ok);
    PostClick(ok);
    ASSERT_TRUE(frame.WaitClosed(10000)) << "OK closes the frame";
    EXPECT_EQ(S_OK, frame.Result());
    EXPECT_EQ(-30, Brightness());
}

TEST_F(PropertyPageTest, CancelClosesTheFrame) {
    PropertyFrame frame(FirstCamera);
    ASSERT_TRUE(frame.WaitForControl(kBrightnessEdit));
    ASSERT_TRUE(frame.Cancel()) << "Cancel closes the frame";
    EXPECT_EQ(S_OK, frame.Result());
}
