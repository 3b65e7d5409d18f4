// CObject and CRuntimeClass: the root of the framework's classes, with run-time class
// information (class name, base class, IsKindOf) for the classes that declare it with
// DECLARE_DYNAMIC / IMPLEMENT_DYNAMIC. Run-time class records are constant data, usable during
// static construction. Dynamic creation and serialisation schemas are not provided.
//
// Threads: the records are read-only; any thread may query them.
#pragma once
#include "AfxDefs.h"

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;   // always 0xFFFF: no serialisation schema
    const CRuntimeClass* (*m_pfnGetBaseClass)();

    const CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }
    // TRUE when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

class CObject {
public:
    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass();

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    virtual void Serialize(CArchive& ar);
    virtual BOOL IsSerializable() const { return FALSE; }

protected:
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                                       \
public:                                                                   \
    static const CRuntimeClass class##class_name;                         \
    [[maybe_unused]] static const CRuntimeClass* GetThisClass();          \
    virtual const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                           \
    static const CRuntimeClass* _afxBase_##class_name() { return RUNTIME_CLASS(base_class_name); } \
    const CRuntimeClass class_name::class##class_name = {                                        \
        #class_name, static_cast<int>(sizeof(class class_name)), 0xFFFF, &_afxBase_##class_name}; \
    const CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }   \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }

// Pointer cast checked against the run-time class: NULL when the object is of another class.
template <typename T>
T* AfxDynamicDownCast(CObject* pObject) {
    return (pObject && pObject->IsKindOf(RUNTIME_CLASS(T))) ? static_cast<T*>(pObject) : nullptr;
}
#define DYNAMIC_DOWNCAST(class_name, object) (AfxDynamicDownCast<class_name>(object))
