// List-box helpers for DirectShow devices, filters and pins. Entries may carry item data: a
// device moniker (the entry owns its reference; ReleaseListBoxItems releases it) or a new copy
// of a CLSID (FreeListBoxClsidItems frees it). The recording graph uses the first five with the
// main dialog's two hidden list boxes; the others are offered for tools.
//
// Threads: the user-interface thread (the list boxes are its windows).
#pragma once
#include <afx/Afx.h>

#include <dshow.h>

void AddListBoxItem(LPCWSTR lpszText, DWORD_PTR dwItemData, CListBox* pListBox);
void ReleaseListBoxItems(CListBox* pListBox);
// Takes over the caller's reference to pDevEnum (may be NULL: one is made).
HRESULT ListCategoryFirstDevice(ICreateDevEnum* pDevEnum, REFCLSID clsidCategory, CListBox* pListBox);
HRESULT AddFirstDeviceToList(IEnumMoniker* pEnumMoniker, CListBox* pListBox);
HRESULT ListFilterPins(IBaseFilter* pFilter, PIN_DIRECTION dir, CListBox* pListBox);

void DebugOutputFormat(LPCWSTR lpszFormat, ...);
HRESULT ListGraphFilters(IFilterGraph* pGraph, CListBox* pListBox);
IBaseFilter* FindGraphFilterByName(IFilterGraph* pGraph, LPCWSTR lpszName);
BOOL GetFileSizeAndDateText(LPCWSTR lpszPath, LPWSTR lpszSizeText, LPWSTR lpszDateText);
void AddListBoxItemWithClsid(LPCWSTR lpszText, const CLSID* pClsid, CListBox* pListBox);
void FreeListBoxClsidItems(CListBox* pListBox);
HRESULT ListFilterCategories(CListBox* pListBox);
HRESULT ListDevicesWithClsid(IEnumMoniker* pEnumMoniker, CListBox* pListBox);
HRESULT ListSelectedFilterPins(IFilterGraph* pGraph, CListBox* pFilterList, CListBox* pInputList,
                               CListBox* pOutputList);
HRESULT ListCategoryDevices(ICreateDevEnum* pDevEnum, REFCLSID clsidCategory, CListBox* pListBox);

// Sizes of the text buffers GetFileSizeAndDateText fills.
const int kSizeTextChars = 64;
const int kDateTextChars = 64;
