#include "XuTestCamera.h"

namespace kavrel_test {

// {17CCA71B-ECD7-11D0-B908-00A0C9223196}
const CLSID XuTestCamera::kKsProxyClassId = {0x17cca71b, 0xecd7, 0x11d0, {0xb9, 0x08, 0x00, 0xa0, 0xc9, 0x22, 0x31, 0x96}};

STDMETHODIMP XuTestCamera::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IBaseFilter || riid == IID_IMediaFilter || riid == IID_IPersist) {
        *ppv = static_cast<IBaseFilter*>(this);
    } else if (riid == IID_IPersistPropertyBag) {
        *ppv = static_cast<IPersistPropertyBag*>(this);
    } else if (riid == __uuidof(IKsControl)) {
        *ppv = static_cast<IKsControl*>(this);
    } else if (riid == IID_IKsPropertySet && HasPropertySet()) {
        *ppv = static_cast<IKsPropertySet*>(this);
    } else if (riid == IID_IKsTopologyInfo && HasTopology()) {
        *ppv = static_cast<IKsTopologyInfo*>(this);
    } else if (riid == IID_IAMVideoProcAmp && HasProcAmp()) {
        *ppv = static_cast<IAMVideoProcAmp*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) XuTestCamera::AddRef() {
    return ++m_refs;
}

STDMETHODIMP_(ULONG) XuTestCamera::Release() {
    const ULONG refs = --m_refs;
    if (refs == 0) delete this;
    return refs;
}

STDMETHODIMP XuTestCamera::GetClassID(CLSID* classId) {
    if (!classId) return E_POINTER;
    *classId = kKsProxyClassId;
    return S_OK;
}
STDMETHODIMP XuTestCamera::Stop() { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::Pause() { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::Run(REFERENCE_TIME) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::GetState(DWORD, FILTER_STATE*) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::SetSyncSource(IReferenceClock*) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::GetSyncSource(IReferenceClock**) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::EnumPins(IEnumPins**) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::FindPin(LPCWSTR, IPin**) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::QueryFilterInfo(FILTER_INFO*) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::JoinFilterGraph(IFilterGraph*, LPCWSTR) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::InitNew() { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::Load(IPropertyBag*, IErrorLog*) { return S_OK; }
STDMETHODIMP XuTestCamera::Save(IPropertyBag*, BOOL, BOOL) { return E_NOTIMPL; }

STDMETHODIMP XuTestCamera::KsMethod(PKSMETHOD, ULONG, LPVOID, ULONG, ULONG*) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::KsEvent(PKSEVENT, ULONG, LPVOID, ULONG, ULONG*) { return E_NOTIMPL; }

STDMETHODIMP XuTestCamera::get_NumCategories(DWORD*) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::get_Category(DWORD, GUID*) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::get_NumConnections(DWORD*) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::get_ConnectionInfo(DWORD, KSTOPOLOGY_CONNECTION*) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::get_NodeName(DWORD, WCHAR*, DWORD, DWORD*) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::CreateNodeInstance(DWORD, REFIID, void**) { return E_NOTIMPL; }

STDMETHODIMP XuTestCamera::GetRange(long, long*, long*, long*, long*, long*) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::Set(long, long, long) { return E_NOTIMPL; }
STDMETHODIMP XuTestCamera::Get(long, long*, long*) { return E_NOTIMPL; }

}  // namespace kavrel_test
