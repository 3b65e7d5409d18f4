// The down-scaler filter's COM contract with the capture application: its class ids and the
// IDownScaler interface (IID and method order are fixed; both sides build on this header).
#pragma once
#include <windows.h>
#include <unknwn.h>

// {B7732A38-B64B-483D-9A57-7518AE5B7D87}
EXTERN_C const CLSID DECLSPEC_SELECTANY CLSID_DownScaler = {
    0xb7732a38, 0xb64b, 0x483d, {0x9a, 0x57, 0x75, 0x18, 0xae, 0x5b, 0x7d, 0x87}};
// {210BD08E-65E9-491E-9479-C5DE5A4E99FA}
EXTERN_C const CLSID DECLSPEC_SELECTANY CLSID_DownScalerPropertyPage = {
    0x210bd08e, 0x65e9, 0x491e, {0x94, 0x79, 0xc5, 0xde, 0x5a, 0x4e, 0x99, 0xfa}};
// {31E2D139-2266-46B7-A8E2-A2CDEB9E1779}
EXTERN_C const IID DECLSPEC_SELECTANY IID_IDownScaler = {
    0x31e2d139, 0x2266, 0x46b7, {0xa8, 0xe2, 0xa2, 0xcd, 0xeb, 0x9e, 0x17, 0x79}};

// Only the low byte of the BOOL arguments counts (nonzero = on).
struct IDownScaler : public IUnknown {
    // Crop a 1280x800 picture to 1280x720 (takes effect for the output type at the next connection).
    virtual HRESULT STDMETHODCALLTYPE put_CropImage(BOOL bEnable) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CropImage(boolean* pbEnabled) = 0;
    // Copies the last frame into pBuffer (up to cbBuffer bytes; pBuffer may be NULL) and writes
    // it to pszPath as a 24-bit bottom-up BMP. Always S_OK: a missing file tells of a failure.
    virtual HRESULT STDMETHODCALLTYPE CaptureStillImage(BYTE* pBuffer, UINT cbBuffer, const WCHAR* pszPath) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DropFrames(BOOL bDrop) = 0;
};
__CRT_UUID_DECL(IDownScaler, 0x31e2d139, 0x2266, 0x46b7, 0xa8, 0xe2, 0xa2, 0xcd, 0xeb, 0x9e, 0x17, 0x79)
