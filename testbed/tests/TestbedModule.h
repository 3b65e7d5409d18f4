// TestbedModule: one of the test bed's COM modules (tbcamera.ax, tbaudio.ax, mura.ax) loaded
// straight from the test program's folder, so that tests create its objects without any
// registration in the prefix. Objects must be released before the module goes.
#pragma once

#include <windows.h>
#include <wrl/client.h>

#include <win/UniqueModule.h>

#include <string>

namespace testbed_test {

class TestbedModule {
public:
    explicit TestbedModule(const wchar_t* fileName);

    bool IsLoaded() const { return static_cast<bool>(m_module); }
    // Use with IID_PPV_ARGS.
    HRESULT Create(REFCLSID clsid, REFIID iid, void** object) const;

private:
    win::UniqueModule m_module;
};

}  // namespace testbed_test
