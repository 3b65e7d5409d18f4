#include "ExtensionUnitTransport.h"

#include <glimmora/CameraConfig.h>

#include <cstring>

namespace testbed {

using namespace glimmora;

namespace {

const HRESULT kMoreData = HRESULT_FROM_WIN32(ERROR_MORE_DATA);
const HRESULT kNotSupported = HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);

}  // namespace

ExtensionUnitTransport::ExtensionUnitTransport(ExtensionUnit& unit, int extensionNode)
    : m_unit(unit), m_extensionNode(extensionNode) {}

HRESULT ExtensionUnitTransport::KsProperty(const KSPROPERTY* property, ULONG propertyLength, void* data,
                                           ULONG dataLength, ULONG* bytesReturned) {
    if (bytesReturned) *bytesReturned = 0;
    if (!property || propertyLength < sizeof(KSPROPERTY)) return E_INVALIDARG;
    if (property->Set != kXuPropertySet) return E_PROP_SET_UNSUPPORTED;
    // The unit lives on a topology node: a filter-level request, or one for another node, does
    // not find the set.
    if (!(property->Flags & KSPROPERTY_TYPE_TOPOLOGY)) return E_PROP_SET_UNSUPPORTED;
    if (propertyLength < sizeof(KSP_NODE)) return E_INVALIDARG;
    const KSP_NODE* node = reinterpret_cast<const KSP_NODE*>(property);
    if (m_extensionNode < 0 || node->NodeId != static_cast<ULONG>(m_extensionNode)) return E_PROP_SET_UNSUPPORTED;

    const ULONG type = property->Flags & ~KSPROPERTY_TYPE_TOPOLOGY;
    if (type != KSPROPERTY_TYPE_GET && type != KSPROPERTY_TYPE_SET) return kNotSupported;
    if (!ExtensionUnit::IsControl(property->Id)) return E_PROP_ID_UNSUPPORTED;
    if (!data || dataLength < kXuControlSize) {
        if (bytesReturned) *bytesReturned = kXuControlSize;
        return kMoreData;
    }

    uint8_t bytes[2];
    if (type == KSPROPERTY_TYPE_SET) {
        std::memcpy(bytes, data, sizeof(bytes));
        return m_unit.Set(property->Id, bytes);
    }
    HRESULT hr = m_unit.Get(property->Id, bytes);
    if (FAILED(hr)) return hr;
    std::memcpy(data, bytes, sizeof(bytes));
    if (bytesReturned) *bytesReturned = kXuControlSize;
    return S_OK;
}

HRESULT ExtensionUnitTransport::CheckBlock(ULONG id, const void* instance, ULONG instanceLength,
                                           uint32_t flags) const {
    if (!instance || instanceLength < sizeof(XuPropertyBlock)) return E_INVALIDARG;
    XuPropertyBlock block;
    std::memcpy(&block, instance, sizeof(block));
    if (block.set != kXuPropertySet || block.id != id || block.flags != flags) return E_INVALIDARG;
    return S_OK;
}

HRESULT ExtensionUnitTransport::PropertySetGet(REFGUID set, ULONG id, const void* instance, ULONG instanceLength,
                                               void* data, ULONG dataLength, ULONG* bytesReturned) {
    if (bytesReturned) *bytesReturned = 0;
    if (set != kXuPropertySet) return E_PROP_SET_UNSUPPORTED;
    const ULONG selector = id + 1;
    if (!ExtensionUnit::IsControl(selector)) return E_PROP_ID_UNSUPPORTED;
    HRESULT hr = CheckBlock(id, instance, instanceLength, kXuBlockRead);
    if (FAILED(hr)) return hr;
    if (!data || dataLength < sizeof(XuPropertyBlock)) {
        if (bytesReturned) *bytesReturned = sizeof(XuPropertyBlock);
        return kMoreData;
    }

    // Instance and property data are usually one buffer: take the request before answering.
    XuPropertyBlock block;
    std::memcpy(&block, instance, sizeof(block));
    uint8_t bytes[2];
    hr = m_unit.Get(selector, bytes);
    if (FAILED(hr)) return hr;
    block.value[0] = bytes[0];
    block.value[1] = bytes[1];
    block.value[2] = 0;
    block.value[3] = 0;
    std::memcpy(data, &block, sizeof(block));
    if (bytesReturned) *bytesReturned = sizeof(XuPropertyBlock);
    return S_OK;
}

HRESULT ExtensionUnitTransport::PropertySetSet(REFGUID set, ULONG id, const void* instance, ULONG instanceLength,
                                               const void* data, ULONG dataLength) {
    if (set != kXuPropertySet) return E_PROP_SET_UNSUPPORTED;
    const ULONG selector = id + 1;
    if (!ExtensionUnit::IsControl(selector)) return E_PROP_ID_UNSUPPORTED;
    HRESULT hr = CheckBlock(id, instance, instanceLength, kXuBlockWrite);
    if (FAILED(hr)) return hr;
    if (!data || dataLength < sizeof(XuPropertyBlock)) return E_INVALIDARG;
    XuPropertyBlock block;
    std::memcpy(&block, data, sizeof(block));
    const uint8_t bytes[2] = {block.value[0], block.value[1]};
    return m_unit.Set(selector, bytes);
}

HRESULT ExtensionUnitTransport::QuerySupported(REFGUID set, ULONG id, ULONG* typeSupport) {
    if (!typeSupport) return E_POINTER;
    *typeSupport = 0;
    if (set != kXuPropertySet) return E_PROP_SET_UNSUPPORTED;
    const ULONG selector = id + 1;
    if (!ExtensionUnit::IsControl(selector)) return E_PROP_ID_UNSUPPORTED;
    if (ExtensionUnit::CanGet(selector)) *typeSupport |= KSPROPERTY_SUPPORT_GET;
    if (ExtensionUnit::CanSet(selector)) *typeSupport |= KSPROPERTY_SUPPORT_SET;
    return S_OK;
}

}  // namespace testbed
