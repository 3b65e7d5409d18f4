#include "FuzzXuCamera.h"

#include <glimmora/CameraConfig.h>

#include <algorithm>
#include <cstring>

namespace kavrel_test {

using Microsoft::WRL::ComPtr;
using namespace glimmora;

namespace {

class Factory : public IClassFactory {
public:
    explicit Factory(FuzzXuDevice& device) : m_device(device) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid != IID_IUnknown && riid != IID_IClassFactory) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG refs = --m_refs;
        if (refs == 0) delete this;
        return refs;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // Made without a reference: the holder takes the first.
        const ComPtr<IBaseFilter> camera(new FuzzXuCamera(m_device));
        return camera->QueryInterface(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    virtual ~Factory() = default;

    FuzzXuDevice& m_device;
    ULONG m_refs = 0;
};

}  // namespace

FuzzXuCamera::ClassRegistration::ClassRegistration(FuzzXuDevice& device) {
    m_factory = new Factory(device);
    if (FAILED(::CoRegisterClassObject(XuTestCamera::kKsProxyClassId, m_factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                       &m_cookie)))
        m_cookie = 0;
}

FuzzXuCamera::ClassRegistration::~ClassRegistration() {
    if (m_cookie) ::CoRevokeClassObject(m_cookie);
}

FuzzXuCamera::FuzzXuCamera(FuzzXuDevice& device) : m_device(device) {
    ++m_device.liveCameras;
    ++m_device.camerasMade;
}

FuzzXuCamera::~FuzzXuCamera() {
    --m_device.liveCameras;
}

STDMETHODIMP FuzzXuCamera::KsProperty(PKSPROPERTY property, ULONG propertyLength, LPVOID data, ULONG dataLength,
                                      ULONG* bytesReturned) {
    if (!property || propertyLength < sizeof(KSPROPERTY)) return E_INVALIDARG;
    const bool write = (property->Flags & KSPROPERTY_TYPE_SET) != 0;
    uint8_t bytes[2] = {};
    if (write && data && dataLength >= 2) std::memcpy(bytes, data, 2);
    m_device.Transfer(property->Id, write, bytes);
    if (!write && data) {
        // The answer, or a part of it, never more than the buffer holds.
        const ULONG answered = m_device.Misbehaves() ? m_device.Random().Below(3) : 2;
        std::memcpy(data, bytes, std::min<ULONG>(dataLength, answered));
    }
    if (bytesReturned) *bytesReturned = m_device.Returned(dataLength);
    return m_device.Answer();
}

STDMETHODIMP FuzzXuCamera::Set(REFGUID, DWORD id, LPVOID, DWORD, LPVOID data, DWORD dataLength) {
    XuPropertyBlock block = {};
    if (data && dataLength >= sizeof(block)) std::memcpy(&block, data, sizeof(block));
    m_device.Transfer(id + 1, true, block.value);
    return m_device.Answer();
}

STDMETHODIMP FuzzXuCamera::Get(REFGUID, DWORD id, LPVOID, DWORD, LPVOID data, DWORD dataLength,
                               DWORD* bytesReturned) {
    XuPropertyBlock block = {};
    if (data && dataLength >= sizeof(block)) std::memcpy(&block, data, sizeof(block));
    m_device.Transfer(id + 1, false, block.value);
    if (data) {
        // The block back, or random bytes over any part of the buffer.
        if (m_device.Misbehaves()) {
            const std::string noise = m_device.Random().Bytes(m_device.Random().Below(dataLength + 1));
            std::memcpy(data, noise.data(), noise.size());
        } else {
            std::memcpy(data, &block, std::min<DWORD>(dataLength, sizeof(block)));
        }
    }
    if (bytesReturned) *bytesReturned = m_device.Returned(dataLength);
    return m_device.Answer();
}

STDMETHODIMP FuzzXuCamera::QuerySupported(REFGUID, DWORD, DWORD* typeSupport) {
    if (typeSupport) *typeSupport = m_device.Random().Dword();
    return m_device.Answer();
}

STDMETHODIMP FuzzXuCamera::get_NumNodes(DWORD* count) {
    if (!count) return E_POINTER;
    return m_device.NodeCount(count);
}

STDMETHODIMP FuzzXuCamera::get_NodeType(DWORD node, GUID* type) {
    if (!type) return E_POINTER;
    return m_device.NodeType(node, type);
}

STDMETHODIMP FuzzXuCamera::Set(long, long, long) {
    return m_device.Answer();
}

STDMETHODIMP FuzzXuCamera::Get(long, long* value, long* flags) {
    if (value) *value = static_cast<long>(m_device.Random().Dword());
    if (flags) *flags = static_cast<long>(m_device.Random().Dword());
    return m_device.Answer();
}

}  // namespace kavrel_test
