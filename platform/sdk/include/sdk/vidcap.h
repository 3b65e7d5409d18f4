// Kernel-streaming camera declarations the MinGW headers lack: IKsTopologyInfo and
// IVideoProcAmp (the Windows SDK's vidcap.h, same IIDs and method order), plus what a camera
// client needs from ks.h, ksmedia.h and ksproxy.h, included here in the order they need.
// Link with `sdkdecl` (CMake target), which brings the libraries that define the KS GUIDs.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <ks.h>
#include <ksmedia.h>
#include <ksproxy.h>

#include <cstddef>

// ksproxy.h declares IKsControl but gives it no __uuidof; devicetopology.h would, but it
// cannot be included together with ks.h.
#ifndef __IKsControl_INTERFACE_DEFINED__
#define __IKsControl_INTERFACE_DEFINED__
__CRT_UUID_DECL(IKsControl, 0x28f54685, 0x06fd, 0x11d2, 0xb2, 0x7a, 0x00, 0xa0, 0xc9, 0x22, 0x31, 0x96)
#endif

// {720D4AC0-7533-11D0-A5D6-28DB04C10000}
inline constexpr IID IID_IKsTopologyInfo = {
    0x720d4ac0, 0x7533, 0x11d0, {0xa5, 0xd6, 0x28, 0xdb, 0x04, 0xc1, 0x00, 0x00}};
// {4050560E-42A7-413A-85C2-09269A2D0F44}
inline constexpr IID IID_IVideoProcAmp = {
    0x4050560e, 0x42a7, 0x413a, {0x85, 0xc2, 0x09, 0x26, 0x9a, 0x2d, 0x0f, 0x44}};

// Enumerates the nodes of a kernel-streaming filter and opens node objects.
MIDL_INTERFACE("720D4AC0-7533-11D0-A5D6-28DB04C10000")
IKsTopologyInfo : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_NumCategories(DWORD* pdwNumCategories) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Category(DWORD dwIndex, GUID* pCategory) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NumConnections(DWORD* pdwNumConnections) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ConnectionInfo(DWORD dwIndex, KSTOPOLOGY_CONNECTION* pConnectionInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NodeName(DWORD dwNodeId, WCHAR* pwchNodeName, DWORD dwBufSize,
                                                   DWORD* pdwNameLen) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NumNodes(DWORD* pdwNumNodes) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NodeType(DWORD dwNodeId, GUID* pNodeType) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateNodeInstance(DWORD dwNodeId, REFIID iid, void** ppvObject) = 0;
};
__CRT_UUID_DECL(IKsTopologyInfo, 0x720d4ac0, 0x7533, 0x11d0, 0xa5, 0xd6, 0x28, 0xdb, 0x04, 0xc1, 0x00, 0x00)

// Picture settings of a video-processing node (KSNODETYPE_VIDEO_PROCESSING). Flags are
// VideoProcAmpFlags; each property has get_, put_ and getRange_ in this order.
MIDL_INTERFACE("4050560E-42A7-413A-85C2-09269A2D0F44")
IVideoProcAmp : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_BacklightCompensation(LONG* pValue, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BacklightCompensation(LONG Value, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_BacklightCompensation(LONG* pMin, LONG* pMax, LONG* pSteppingDelta,
                                                                     LONG* pDefault, LONG* pCapsFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Brightness(LONG* pValue, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Brightness(LONG Value, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_Brightness(LONG* pMin, LONG* pMax, LONG* pSteppingDelta,
                                                          LONG* pDefault, LONG* pCapsFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ColorEnable(LONG* pValue, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ColorEnable(LONG Value, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_ColorEnable(LONG* pMin, LONG* pMax, LONG* pSteppingDelta,
                                                           LONG* pDefault, LONG* pCapsFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Contrast(LONG* pValue, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Contrast(LONG Value, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_Contrast(LONG* pMin, LONG* pMax, LONG* pSteppingDelta,
                                                        LONG* pDefault, LONG* pCapsFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Gamma(LONG* pValue, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Gamma(LONG Value, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_Gamma(LONG* pMin, LONG* pMax, LONG* pSteppingDelta, LONG* pDefault,
                                                     LONG* pCapsFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Saturation(LONG* pValue, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Saturation(LONG Value, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_Saturation(LONG* pMin, LONG* pMax, LONG* pSteppingDelta,
                                                          LONG* pDefault, LONG* pCapsFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Sharpness(LONG* pValue, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Sharpness(LONG Value, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_Sharpness(LONG* pMin, LONG* pMax, LONG* pSteppingDelta,
                                                         LONG* pDefault, LONG* pCapsFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_WhiteBalance(LONG* pValue, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_WhiteBalance(LONG Value, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_WhiteBalance(LONG* pMin, LONG* pMax, LONG* pSteppingDelta,
                                                            LONG* pDefault, LONG* pCapsFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Gain(LONG* pValue, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Gain(LONG Value, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_Gain(LONG* pMin, LONG* pMax, LONG* pSteppingDelta, LONG* pDefault,
                                                    LONG* pCapsFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Hue(LONG* pValue, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Hue(LONG Value, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_Hue(LONG* pMin, LONG* pMax, LONG* pSteppingDelta, LONG* pDefault,
                                                   LONG* pCapsFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DigitalMultiplier(LONG* pValue, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DigitalMultiplier(LONG Value, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_DigitalMultiplier(LONG* pMin, LONG* pMax, LONG* pSteppingDelta,
                                                                 LONG* pDefault, LONG* pCapsFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_PowerlineFrequency(LONG* pValue, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_PowerlineFrequency(LONG Value, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_PowerlineFrequency(LONG* pMin, LONG* pMax, LONG* pSteppingDelta,
                                                                  LONG* pDefault, LONG* pCapsFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_WhiteBalanceComponent(LONG* pValue1, LONG* pValue2, LONG* pFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_WhiteBalanceComponent(LONG Value1, LONG Value2, LONG Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE getRange_WhiteBalanceComponent(LONG* pMin, LONG* pMax, LONG* pSteppingDelta,
                                                                     LONG* pDefault, LONG* pCapsFlag) = 0;
};
__CRT_UUID_DECL(IVideoProcAmp, 0x4050560e, 0x42a7, 0x413a, 0x85, 0xc2, 0x09, 0x26, 0x9a, 0x2d, 0x0f, 0x44)

// Wire layouts a camera and its clients rely on.
static_assert(sizeof(KSPROPERTY) == 24, "KSPROPERTY is 24 bytes");
static_assert(sizeof(KSP_NODE) == 32, "KSP_NODE is 32 bytes");
static_assert(offsetof(KSP_NODE, NodeId) == 24, "KSP_NODE.NodeId at offset 24");
static_assert(sizeof(KSTOPOLOGY_CONNECTION) == 16, "KSTOPOLOGY_CONNECTION is 16 bytes");
