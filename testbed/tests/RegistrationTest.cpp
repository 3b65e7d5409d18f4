// The registration tool in the test prefix, seen the way the application and the camera
// function library see devices: through the system device enumerator and BindToObject. Every
// case leaves the prefix with the default scenario.
#include <gtest/gtest.h>

#include <glimmora/CameraConfig.h>
#include <glimmora/PauseAudio.h>
#include <win/ComInit.h>
#include <win/Variant.h>

#include <string>
#include <vector>

#include "Scenario.h"
#include "TestbedIds.h"
#include "TestbedTestSupport.h"

using Microsoft::WRL::ComPtr;
using namespace testbed_test;

namespace {

struct Device {
    bool hasFriendlyName = false;
    std::wstring friendlyName;
    std::wstring devicePath;
    std::wstring clsid;
    ComPtr<IMoniker> moniker;
};

std::wstring Read(IPropertyBag* bag, const wchar_t* name, bool* found) {
    win::Variant value;
    value.Receive()->vt = VT_BSTR;
    *found = SUCCEEDED(bag->Read(name, value.Get(), nullptr)) && value.IsBstr();
    return *found ? std::wstring(value.Bstr()) : std::wstring();
}

std::vector<Device> Devices(REFCLSID category) {
    std::vector<Device> devices;
    ComPtr<ICreateDevEnum> enumerator;
    if (FAILED(::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&enumerator))))
        return devices;
    ComPtr<IEnumMoniker> monikers;
    if (enumerator->CreateClassEnumerator(category, &monikers, 0) != S_OK) return devices;
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag)))) continue;
        Device device;
        bool found = false;
        device.friendlyName = Read(bag.Get(), L"FriendlyName", &device.hasFriendlyName);
        device.devicePath = Read(bag.Get(), L"DevicePath", &found);
        device.clsid = Read(bag.Get(), L"CLSID", &found);
        device.moniker = moniker;
        devices.push_back(device);
    }
    return devices;
}

std::wstring GuidText(REFGUID guid) {
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return text;
}

int Capabilities(IBaseFilter* camera) {
    ComPtr<ICaptureGraphBuilder2> builder;
    ::CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&builder));
    ComPtr<IAMStreamConfig> config;
    if (!builder || FAILED(builder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, camera, IID_IAMStreamConfig,
                                                  reinterpret_cast<void**>(config.GetAddressOf()))))
        return -1;
    int count = 0, size = 0;
    return SUCCEEDED(config->GetNumberOfCapabilities(&count, &size)) ? count : -1;
}

class RegistrationTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(0, RunRegistrationTool(L"install")) << "back to the default scenario"; }
    win::ComInit com{COINIT_APARTMENTTHREADED};
};

}  // namespace

TEST_F(RegistrationTest, DefaultScenario) {
    ASSERT_EQ(0, RunRegistrationTool(L"install"));
    std::vector<Device> cameras = Devices(CLSID_VideoInputDeviceCategory);
    ASSERT_EQ(1u, cameras.size());
    EXPECT_EQ(L"Glimmora Testbed Camera (VID_7B22&PID_1B13)", cameras[0].friendlyName);
    EXPECT_EQ(testbed::Scenario::DevicePathFor(glimmora::kSupportedCameras[3].idText, 0), cameras[0].devicePath);
    EXPECT_EQ(GuidText(testbed::kKsProxyClassId), cameras[0].clsid);

    ComPtr<IBaseFilter> camera;
    ASSERT_EQ(S_OK, cameras[0].moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&camera)));
    EXPECT_EQ(6, Capabilities(camera.Get())) << "a 1.3M YUY2 module";

    std::vector<Device> microphones = Devices(CLSID_AudioInputDeviceCategory);
    ASSERT_EQ(1u, microphones.size());
    EXPECT_EQ(L"Microphone (Glimmora Testbed Audio)", microphones[0].friendlyName);
    ComPtr<IBaseFilter> microphone;
    ASSERT_EQ(S_OK, microphones[0].moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&microphone)));
    EXPECT_TRUE(FindPin(microphone.Get(), PINDIR_INPUT));

    ComPtr<IBaseFilter> pauseAudio;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_PauseAudio, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&pauseAudio)));
    ComPtr<IPauseAudio> control;
    EXPECT_EQ(S_OK, pauseAudio.As(&control));
}

TEST_F(RegistrationTest, CamerasInTheirOrderWithTheirOptions) {
    ASSERT_EQ(0, RunRegistrationTool(L"install --camera u1 --camera 6,hd720 --camera 2,nofriendlyname "
                                     L"--camera 4,ownclsid --camera 4"));
    std::vector<Device> cameras = Devices(CLSID_VideoInputDeviceCategory);
    ASSERT_EQ(5u, cameras.size());
    const wchar_t* ids[] = {L"vid_7d44&pid_3d01", L"vid_7c33&pid_2c06", L"vid_7b22&pid_1b01", L"vid_7b22&pid_1b13",
                            L"vid_7b22&pid_1b13"};
    for (size_t i = 0; i < cameras.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(std::wstring::npos, cameras[i].devicePath.find(ids[i]));
        EXPECT_EQ(i != 2, cameras[i].hasFriendlyName);
    }
    EXPECT_NE(cameras[3].devicePath, cameras[4].devicePath) << "two cameras of one kind are two devices";
    EXPECT_EQ(GuidText(testbed::CLSID_TestbedCamera), cameras[3].clsid);
    EXPECT_EQ(GuidText(testbed::kKsProxyClassId), cameras[4].clsid);

    const int capabilities[] = {4, 10, 4, 6, 6};
    for (size_t i = 0; i < cameras.size(); ++i) {
        SCOPED_TRACE(i);
        ComPtr<IBaseFilter> camera;
        ASSERT_EQ(S_OK, cameras[i].moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&camera)));
        EXPECT_EQ(capabilities[i], Capabilities(camera.Get()));
        CLSID clsid;
        ASSERT_EQ(S_OK, camera->GetClassID(&clsid));
        EXPECT_EQ(i == 3 ? testbed::CLSID_TestbedCamera : testbed::kKsProxyClassId, clsid);
    }
}

TEST_F(RegistrationTest, WithoutCameraAudioOrPauseAudio) {
    ASSERT_EQ(0, RunRegistrationTool(L"install --no-camera --no-audio --no-pause-audio"));
    EXPECT_TRUE(Devices(CLSID_VideoInputDeviceCategory).empty());
    EXPECT_TRUE(Devices(CLSID_AudioInputDeviceCategory).empty());
    ComPtr<IBaseFilter> pauseAudio;
    EXPECT_EQ(REGDB_E_CLASSNOTREG,
              ::CoCreateInstance(CLSID_PauseAudio, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&pauseAudio)));
}

TEST_F(RegistrationTest, UninstallLeavesNothing) {
    ASSERT_EQ(0, RunRegistrationTool(L"install --camera 1 --camera 5"));
    ASSERT_EQ(0, RunRegistrationTool(L"uninstall"));
    EXPECT_TRUE(Devices(CLSID_VideoInputDeviceCategory).empty());
    EXPECT_TRUE(Devices(CLSID_AudioInputDeviceCategory).empty());
    for (const CLSID* clsid :
         {&testbed::kKsProxyClassId, &testbed::CLSID_TestbedCamera, &testbed::CLSID_TestbedCameraPage,
          &testbed::CLSID_TestbedAudioSource, &CLSID_PauseAudio}) {
        ComPtr<IUnknown> object;
        EXPECT_EQ(REGDB_E_CLASSNOTREG, ::CoCreateInstance(*clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object)));
    }
    EXPECT_EQ(0, RunRegistrationTool(L"uninstall")) << "nothing to remove is fine";
}

TEST_F(RegistrationTest, ResetHardwareForgetsTheCameraState) {
    ASSERT_EQ(0, RunRegistrationTool(L"install"));
    auto bindCamera = [] {
        ComPtr<IBaseFilter> camera;
        std::vector<Device> cameras = Devices(CLSID_VideoInputDeviceCategory);
        if (!cameras.empty()) cameras[0].moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&camera));
        ComPtr<IAMVideoProcAmp> procAmp;
        if (camera) camera.As(&procAmp);
        return procAmp;
    };
    ComPtr<IAMVideoProcAmp> procAmp = bindCamera();
    ASSERT_TRUE(procAmp);
    long min, max, step, def, caps, value, flags;
    ASSERT_EQ(S_OK, procAmp->GetRange(VideoProcAmp_Contrast, &min, &max, &step, &def, &caps));
    ASSERT_EQ(S_OK, procAmp->Set(VideoProcAmp_Contrast, def + 1, VideoProcAmp_Flags_Manual));
    ASSERT_EQ(S_OK, bindCamera()->Get(VideoProcAmp_Contrast, &value, &flags));
    EXPECT_EQ(def + 1, value) << "kept by the hardware";
    ASSERT_EQ(0, RunRegistrationTool(L"reset-hardware"));
    ASSERT_EQ(S_OK, bindCamera()->Get(VideoProcAmp_Contrast, &value, &flags));
    EXPECT_EQ(def, value);
}

TEST_F(RegistrationTest, BadCommandLines) {
    EXPECT_EQ(1, RunRegistrationTool(L""));
    EXPECT_EQ(0, RunRegistrationTool(L"--help"));
    EXPECT_EQ(1, RunRegistrationTool(L"register"));
    EXPECT_EQ(1, RunRegistrationTool(L"install --camera 9"));
    EXPECT_EQ(1, RunRegistrationTool(L"list --all"));
    EXPECT_EQ(0, RunRegistrationTool(L"list"));
}
