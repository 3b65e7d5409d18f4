// The pause-audio filter's class and control interface, as the capture application creates and
// drives it during the recording warm-up. The filter itself is the maker's mura.ax; the test bed
// provides a stand-in under the same class id.
#pragma once

#include <windows.h>
#include <unknwn.h>

// {4DBDC55B-ACFC-4915-A9D0-0711C5FC3631}
inline constexpr CLSID CLSID_PauseAudio = {
    0x4dbdc55b, 0xacfc, 0x4915, {0xa9, 0xd0, 0x07, 0x11, 0xc5, 0xfc, 0x36, 0x31}};
// {E5024F6E-759C-452C-A9CA-C55F03ED6918}
inline constexpr IID IID_IPauseAudio = {
    0xe5024f6e, 0x759c, 0x452c, {0xa9, 0xca, 0xc5, 0x5f, 0x03, 0xed, 0x69, 0x18}};

// TRUE withholds the audio stream, FALSE lets it flow again.
MIDL_INTERFACE("E5024F6E-759C-452C-A9CA-C55F03ED6918")
IPauseAudio : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE put_PauseAudio(BOOL bPause) = 0;
};
__CRT_UUID_DECL(IPauseAudio, 0xe5024f6e, 0x759c, 0x452c, 0xa9, 0xca, 0xc5, 0x5f, 0x03, 0xed, 0x69, 0x18)
