// CGdiObject: owns one GDI object (pen, brush, font, bitmap, palette, region) and deletes it
// when destroyed. FromHandle gives a temporary wrapper that owns nothing (valid until the
// thread is next idle), as CDC::SelectObject returns for the object it replaced.
//
// Threads: GDI objects may be used by any one thread at a time.
#pragma once
#include "CObject.h"

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() : m_hObject(nullptr) {}
    ~CGdiObject() override;

    HGDIOBJ m_hObject;

    static CGdiObject* FromHandle(HGDIOBJ hObject);
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int nIndex);

private:
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
};

// Temporary wrapper of class T for a handle (shared by the FromHandle of each GDI class).
template <typename T>
T* AfxGdiFromHandle(HGDIOBJ hObject);
CGdiObject* AfxGdiLookupTemp(HGDIOBJ hObject);
void AfxGdiAddTemp(HGDIOBJ hObject, CGdiObject* pObject);

template <typename T>
T* AfxGdiFromHandle(HGDIOBJ hObject) {
    if (!hObject) return nullptr;
    if (CGdiObject* p = AfxGdiLookupTemp(hObject)) return static_cast<T*>(p);
    T* p = new T;
    p->m_hObject = hObject;
    AfxGdiAddTemp(hObject, p);
    return p;
}
