// FuzzXuCamera: the camera object the system device enumerator binds while a fuzz case runs
// (XuTestCamera answering from the case's FuzzXuDevice): the kernel-streaming proxy's class is
// registered in the test process (ClassRegistration) for the length of the case, so the camera
// function library, looking for the test bed's camera, gets this object instead. Every answer
// comes from the case's FuzzXuDevice; the object writes only within the buffers it is handed.
// Test thread only.
#pragma once

#include "FuzzXuDevice.h"
#include "XuTestCamera.h"

namespace kavrel_test {

class FuzzXuCamera : public XuTestCamera {
public:
    // The proxy's class served from this process while the object lives.
    class ClassRegistration {
    public:
        explicit ClassRegistration(FuzzXuDevice& device);
        ~ClassRegistration();
        ClassRegistration(const ClassRegistration&) = delete;
        ClassRegistration& operator=(const ClassRegistration&) = delete;
        bool Registered() const { return m_cookie != 0; }

    private:
        Microsoft::WRL::ComPtr<IClassFactory> m_factory;
        DWORD m_cookie = 0;
    };

    // Made without a reference; the first holder takes it.
    explicit FuzzXuCamera(FuzzXuDevice& device);

    // IKsControl
    STDMETHODIMP KsProperty(PKSPROPERTY property, ULONG propertyLength, LPVOID data, ULONG dataLength,
                            ULONG* bytesReturned) override;
    // IKsPropertySet
    STDMETHODIMP Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
                     DWORD dataLength) override;
    STDMETHODIMP Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data, DWORD dataLength,
                     DWORD* bytesReturned) override;
    STDMETHODIMP QuerySupported(REFGUID set, DWORD id, DWORD* typeSupport) override;
    // IKsTopologyInfo
    STDMETHODIMP get_NumNodes(DWORD* count) override;
    STDMETHODIMP get_NodeType(DWORD node, GUID* type) override;
    // IAMVideoProcAmp
    STDMETHODIMP Set(long property, long value, long flags) override;
    STDMETHODIMP Get(long property, long* value, long* flags) override;

protected:
    bool HasTopology() const override { return m_device.HasTopology(); }
    bool HasPropertySet() const override { return m_device.HasPropertySet(); }
    bool HasProcAmp() const override { return m_device.HasProcAmp(); }

private:
    ~FuzzXuCamera() override;

    FuzzXuDevice& m_device;
};

}  // namespace kavrel_test
