// StandinRegistrar: installs the stand-ins (tbstandins.dll) in the test prefix under the
// platform's own class ids, and removes them again. Install points the classes of the Smart
// Tee, the Capture Graph Builder, the AVI Mux, the File Writer, the Media Detector and Video
// Renderer Default at tbstandins.dll, adds the MJPEG Decompressor and the Color Space
// Converter (with its filter mapper entry, so that Connect finds it), and makes VMR-9
// unavailable (its InprocServer32 key goes) unless asked to keep it. Uninstall gives Wine its
// own registrations back by running the DllRegisterServer of qcap.dll, qedit.dll and
// quartz.dll, and removes the classes Wine does not have.
//
// Call from a thread that has entered COM (the filter mapper is a COM object).
#pragma once
#include <windows.h>

#include <string>

namespace standins {

class StandinRegistrar {
public:
    // modulePath: the full path of tbstandins.dll.
    explicit StandinRegistrar(std::wstring modulePath);

    HRESULT Install(bool keepVmr9, std::wstring* error);
    HRESULT Uninstall(std::wstring* error);
    // Whether the stand-ins are installed now (the Smart Tee's class names tbstandins.dll).
    static bool Installed();

    static const wchar_t* const kModuleName;

private:
    std::wstring m_modulePath;
};

}  // namespace standins
