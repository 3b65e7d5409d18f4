// The camera function library's process-wide device state and how the camera is found, bound
// and probed. A camera is open only inside one exported call (CameraSession); between calls
// everything is released and XuAccessMode is 0.
//
// Threads: none of its own. The state is plain globals without a lock, so callers serialise
// their calls into the library; every opening call enters a single-threaded COM apartment on
// the calling thread (an already multithreaded thread keeps its apartment).
#pragma once

#include <sdk/vidcap.h>
#include <wrl/client.h>

namespace kavrel {

// How transfers reach the extension unit.
enum XuAccess : LONG {
    XuAccessNone = 0,         // no usable device
    XuAccessPropertySet = 1,  // IKsPropertySet with the 56-byte block
    XuAccessNode = 2,         // IKsControl addressed to the extension unit's topology node
};

extern Microsoft::WRL::ComPtr<IBaseFilter> CameraFilter;
extern Microsoft::WRL::ComPtr<IKsControl> CameraKsControl;
extern Microsoft::WRL::ComPtr<IKsPropertySet> CameraKsPropertySet;
extern LONG XuAccessMode;  // XuAccess; 0 or below: no device open
extern ULONG XuNodeId;     // meaningful only in XuAccessNode

// The kernel-streaming proxy's class id, under which Windows lists every camera driver.
extern const char kKsProxyClassIdText[];

// Enters COM (single-threaded apartment, never left again) and clears the device state.
void ResetDeviceState();
// 1 when a camera was found and passed its probe (XuAccessMode is then 1 or 2), else 0.
int OpenCameraDevice();
void CloseCameraDevice();
// Walks the video input devices whose "CLSID" is classIdText; the last one that binds decides.
// 1 when XuAccessMode is non-zero afterwards.
int FindCameraDevice(const char* classIdText);
// 1 when both IKsControl and IKsPropertySet were obtained from CameraFilter.
int QueryKsInterfaces();
// 1 when the topology has a device-specific node; XuNodeId becomes the last such node.
int FindExtensionUnitNode();
// Chooses the access mode and checks the bridge chip's id byte; 0 clears the mode.
int VerifyBridgeChip();

}  // namespace kavrel
