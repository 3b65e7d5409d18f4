#include "FakeXuCamera.h"

#include <glimmora/CameraConfig.h>

#include <cstdio>
#include <cstring>

#include "MemoryHardwareState.h"

namespace kavrel_test {

using Microsoft::WRL::ComPtr;
using namespace glimmora;

namespace {

const uint8_t kScribble = 0xEE;

const wchar_t kDevicePath[] =
    L"\\\\?\\usb#vid_7c33&pid_2c06&mi_00#7&1&0&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";

}  // namespace

FakeXuCamera::FakeXuCamera(const testbed::CameraPersonality& personality)
    : m_hardware(std::make_unique<testbed::CameraHardware>(std::make_unique<testbed::MemoryHardwareState>(),
                                                           personality)),
      m_extensionNode(static_cast<ULONG>(personality.ExtensionNode())),
      m_hasTopology(personality.HasTopology()),
      m_nodes(personality.TopologyNodes()) {}

ComPtr<FakeXuCamera> FakeXuCamera::Create(const wchar_t* options) {
    testbed::CameraPersonality personality;
    ComPtr<FakeXuCamera> camera;
    if (testbed::CameraPersonality::Parse(kDevicePath, options, &personality, nullptr))
        camera = new FakeXuCamera(personality);
    return camera;
}

std::string FakeXuCamera::Trace() const {
    return m_trace.empty() ? m_trace : m_trace.substr(1);
}

void FakeXuCamera::FailTransfer(int index) {
    m_failAt = index < 0 ? -1 : static_cast<long>(m_transfers) + index;
}

bool FakeXuCamera::Count() {
    return static_cast<long>(m_transfers++) != m_failAt;
}

void FakeXuCamera::Record(ULONG selector, bool write, const uint8_t* bytes) {
    char word[16];
    switch (selector) {
    case XU_ADDRESS:
        std::snprintf(word, sizeof(word), " A%02X%02X", bytes[1], bytes[0]);
        break;
    case XU_BRIDGE_READ:
        std::snprintf(word, sizeof(word), " b");
        break;
    case XU_BRIDGE_WRITE:
        std::snprintf(word, sizeof(word), " B%02X", bytes[0]);
        break;
    case XU_EEPROM_DATA:
        if (write) std::snprintf(word, sizeof(word), " E%02X%02X", bytes[0], bytes[1]);
        else std::snprintf(word, sizeof(word), " e");
        break;
    case XU_SENSOR_DATA:
        if (write) std::snprintf(word, sizeof(word), " S%02X%02X", bytes[0], bytes[1]);
        else std::snprintf(word, sizeof(word), " s");
        break;
    default:
        std::snprintf(word, sizeof(word), " ?%lu", static_cast<unsigned long>(selector));
        break;
    }
    m_trace += word;
}

STDMETHODIMP FakeXuCamera::get_NumNodes(DWORD* count) {
    if (!count) return E_POINTER;
    *count = static_cast<DWORD>(m_nodes.size());
    return S_OK;
}

STDMETHODIMP FakeXuCamera::get_NodeType(DWORD node, GUID* type) {
    if (!type) return E_POINTER;
    if (node >= m_nodes.size()) return E_INVALIDARG;
    *type = m_nodes[node].type;
    return S_OK;
}

STDMETHODIMP FakeXuCamera::KsProperty(PKSPROPERTY property, ULONG propertyLength, LPVOID data, ULONG dataLength,
                                      ULONG* bytesReturned) {
    const bool write = (property->Flags & KSPROPERTY_TYPE_SET) != 0;
    Record(property->Id, write, static_cast<const uint8_t*>(data));
    if (!Count()) {
        if (!write && data && dataLength) std::memset(data, kScribble, dataLength);
        return E_FAIL;
    }
    if (!write && m_emptyReads) {
        if (bytesReturned) *bytesReturned = 0;
        return S_OK;
    }
    return m_hardware->Transport().KsProperty(property, propertyLength, data, dataLength, bytesReturned);
}

STDMETHODIMP FakeXuCamera::Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
                               DWORD dataLength) {
    XuPropertyBlock block = {};
    if (data && dataLength >= sizeof(block)) std::memcpy(&block, data, sizeof(block));
    Record(id + 1, true, block.value);
    if (!Count()) return E_FAIL;
    return m_hardware->Transport().PropertySetSet(set, id, instance, instanceLength, data, dataLength);
}

STDMETHODIMP FakeXuCamera::Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
                               DWORD dataLength, DWORD* bytesReturned) {
    Record(id + 1, false, nullptr);
    if (!Count()) {
        if (data && dataLength >= sizeof(XuPropertyBlock))
            std::memset(static_cast<uint8_t*>(data) + offsetof(XuPropertyBlock, value), kScribble, 4);
        return E_FAIL;
    }
    if (m_emptyReads) {
        if (bytesReturned) *bytesReturned = 0;
        return S_OK;
    }
    ULONG returned = 0;
    HRESULT hr = m_hardware->Transport().PropertySetGet(set, id, instance, instanceLength, data, dataLength, &returned);
    if (bytesReturned) *bytesReturned = returned;
    return hr;
}

STDMETHODIMP FakeXuCamera::QuerySupported(REFGUID set, DWORD id, DWORD* typeSupport) {
    ULONG support = 0;
    HRESULT hr = m_hardware->Transport().QuerySupported(set, id, &support);
    if (typeSupport) *typeSupport = support;
    return hr;
}

}  // namespace kavrel_test
