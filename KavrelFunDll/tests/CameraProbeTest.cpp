// How the library probes a bound camera: the access mode and extension-unit node it chooses
// from the camera's topology, and the bridge chip's identification.
#include <gtest/gtest.h>

#include <glimmora/CameraConfig.h>

#include <cstdio>
#include <string>

#include "CameraDevice.h"
#include "FakeXuCamera.h"

using namespace kavrel;
using namespace kavrel_test;
using Microsoft::WRL::ComPtr;

namespace {

const ULONG kUntouchedNode = 99;

struct ProbeCase {
    const char* name;
    const wchar_t* options;
    int failTransfer;  // -1: none
    int result;
    LONG mode;
    ULONG node;
};

// The test bed's standard topology has two device-specific nodes, ours last (index 3).
const ProbeCase kProbeCases[] = {
    {"LastDeviceSpecificNodeGivesNodeAccess", L"", -1, 1, XuAccessNode, 3},
    {"ProcessingUnitFirst", L"vpat0", -1, 1, XuAccessNode, 3},
    {"NoDeviceSpecificNodeGivesPropertySetAccess", L"noxunode", -1, 1, XuAccessPropertySet, kUntouchedNode},
    {"NoTopologyGivesPropertySetAccess", L"notopology", -1, 1, XuAccessPropertySet, kUntouchedNode},
    {"WrongBridgeIdClearsTheMode", L"badbridge", -1, 0, XuAccessNone, 3},
    {"FailedAddressClearsTheMode", L"", 0, 0, XuAccessNone, 3},
    {"FailedReadClearsTheMode", L"noxunode", 1, 0, XuAccessNone, kUntouchedNode},
};

}  // namespace

TEST(CameraProbeTest, AccessModeAndBridgeIdentification) {
    for (const ProbeCase& c : kProbeCases) {
        SCOPED_TRACE(c.name);
        ComPtr<FakeXuCamera> camera = FakeXuCamera::Create(c.options);
        ASSERT_TRUE(camera);
        CameraFilter = static_cast<IBaseFilter*>(camera.Get());
        XuNodeId = kUntouchedNode;
        ASSERT_EQ(1, QueryKsInterfaces());
        camera->FailTransfer(c.failTransfer);

        EXPECT_EQ(c.result, VerifyBridgeChip());
        EXPECT_EQ(c.mode, XuAccessMode);
        EXPECT_EQ(c.node, XuNodeId);
        char address[8];
        std::snprintf(address, sizeof(address), "A%04X", glimmora::BridgeIdRegister);
        EXPECT_EQ(std::string(address) + (c.failTransfer == 0 ? "" : " b"), camera->Trace());
        CloseCameraDevice();
    }
}
