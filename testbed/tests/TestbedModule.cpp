#include "TestbedModule.h"

#include "FileUtil.h"

namespace testbed_test {

TestbedModule::TestbedModule(const wchar_t* fileName)
    : m_module(::LoadLibraryW((testing_support::ExeFolder() + fileName).c_str())) {}

HRESULT TestbedModule::Create(REFCLSID clsid, REFIID iid, void** object) const {
    *object = nullptr;
    if (!m_module) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto get = reinterpret_cast<GetClassObject>(::GetProcAddress(m_module.Get(), "DllGetClassObject"));
    if (!get) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    Microsoft::WRL::ComPtr<IClassFactory> factory;
    HRESULT hr = get(clsid, IID_PPV_ARGS(&factory));
    if (FAILED(hr)) return hr;
    return factory->CreateInstance(nullptr, iid, object);
}

}  // namespace testbed_test
