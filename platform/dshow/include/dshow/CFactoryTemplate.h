// The class factory template table of a filter module and the filter set-up records that
// registration reads. A module defines g_Templates and g_cTemplates; the layer's
// DllGetClassObject, DllCanUnloadNow and AMovieDllRegisterServer2 serve every entry.
#pragma once
#include <windows.h>
#include <dshow.h>

class CUnknown;

// Creates an object for aggregation by pUnkOuter (may be NULL); on failure returns NULL or
// stores the reason in *phr (an object with a failed *phr is deleted by the caller).
typedef CUnknown* (*LPFNNewCOMObject)(IUnknown* pUnkOuter, HRESULT* phr);
// Called with TRUE when the module loads and FALSE when it unloads.
typedef void (*LPFNInitRoutine)(BOOL bLoading, const CLSID* rclsid);

// The filter mapper's own records serve as the set-up data.
typedef REGPINTYPES AMOVIESETUP_MEDIATYPE;
typedef REGFILTERPINS AMOVIESETUP_PIN;

struct AMOVIESETUP_FILTER {
    const CLSID* clsID;
    const WCHAR* strName;
    DWORD dwMerit;
    UINT nPins;
    const AMOVIESETUP_PIN* lpPin;
};

class CFactoryTemplate {
public:
    const WCHAR* m_Name;
    const CLSID* m_ClsID;
    LPFNNewCOMObject m_lpfnNew;
    LPFNInitRoutine m_lpfnInit;
    const AMOVIESETUP_FILTER* m_pAMovieSetup_Filter;

    bool IsClassID(REFCLSID rclsid) const { return IsEqualCLSID(*m_ClsID, rclsid) != FALSE; }
    CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) const { return m_lpfnNew(pUnkOuter, phr); }
};

// Defined by the module.
extern CFactoryTemplate g_Templates[];
extern int g_cTemplates;

// The module handle recorded by DllEntryPoint (NULL in a program, meaning the program).
extern HINSTANCE g_hInst;

// The module's DLL entry routine hands every call here.
BOOL WINAPI DllEntryPoint(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);
// DllRegisterServer (TRUE) and DllUnregisterServer (FALSE) of a filter module.
HRESULT AMovieDllRegisterServer2(BOOL bRegister);
// Registers (or removes) one filter with the filter mapper: IFilterMapper2 when pMapper2 is
// given, else the older IFilterMapper.
HRESULT AMovieSetupRegisterFilter2(const AMOVIESETUP_FILTER* pSetup, IFilterMapper2* pMapper2, BOOL bRegister);
HRESULT AMovieSetupRegisterFilter(const AMOVIESETUP_FILTER* pSetup, IFilterMapper* pMapper, BOOL bRegister);

STDAPI DllGetClassObject(REFCLSID rClsID, REFIID riid, void** pv);
STDAPI DllCanUnloadNow();
