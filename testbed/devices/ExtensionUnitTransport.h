// ExtensionUnitTransport: how a host's kernel-streaming requests reach the ExtensionUnit,
// in the two ways a camera driver serves them:
//  - IKsControl::KsProperty with a KSP_NODE addressed to the extension unit's topology node
//    (GET or SET combined with KSPROPERTY_TYPE_TOPOLOGY, the selector as property id, a 2-byte
//    data buffer);
//  - IKsPropertySet::Get/Set with property id selector - 1 and the 56-byte XuPropertyBlock as
//    instance data and as property data, the control's bytes at offset 52.
// Requests are checked the way a driver checks them before anything reaches the hardware.
// Callers serialise access.
#pragma once

#include <sdk/vidcap.h>

#include "ExtensionUnit.h"

namespace testbed {

class ExtensionUnitTransport {
public:
    // extensionNode: topology index of the extension unit's node, or -1 when the camera's
    // topology shows none (then only IKsPropertySet reaches it).
    ExtensionUnitTransport(ExtensionUnit& unit, int extensionNode);

    HRESULT KsProperty(const KSPROPERTY* property, ULONG propertyLength, void* data, ULONG dataLength,
                       ULONG* bytesReturned);
    HRESULT PropertySetGet(REFGUID set, ULONG id, const void* instance, ULONG instanceLength, void* data,
                           ULONG dataLength, ULONG* bytesReturned);
    HRESULT PropertySetSet(REFGUID set, ULONG id, const void* instance, ULONG instanceLength, const void* data,
                           ULONG dataLength);
    HRESULT QuerySupported(REFGUID set, ULONG id, ULONG* typeSupport);

private:
    HRESULT CheckBlock(ULONG id, const void* instance, ULONG instanceLength, uint32_t flags) const;

    ExtensionUnit& m_unit;
    int m_extensionNode;
};

}  // namespace testbed
