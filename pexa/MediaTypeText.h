// Texts of the property page's media type list: a GUID's public name, one line describing a
// format block, and a whole media type ("Major Type:  MEDIATYPE_Video - Sub Type:  ...").
// Every result is cut to the caller's buffer (its size in characters) and terminated; a NULL
// buffer or a size of 0 gets nothing. Any thread; MediaTypeAsText reads the module's strings.
#pragma once
#include <windows.h>
#include <dshow.h>

// The name from the base classes' GUID-name table ("GUID_NULL", "Unknown GUID Name" for a
// GUID the table lacks), converted with the thread's ANSI code page.
void GuidToName(LPWSTR pszName, int cchName, REFGUID guid);

// Video-info and MPEG video blocks: "%4.4hs %dx%d, %d bits" (compression "RGB", "BITF" or the
// four characters of the code); wave formats: "<name>: %.3f KHz %d bit mono|stereo "; any
// other format type, and a block missing or shorter than its header, give the format type's
// name alone.
void FormatAsText(LPWSTR pszText, int cchText, REFGUID formatType, const BYTE* pFormat, ULONG cbFormat);

// String 302, the major type's name, pszAfterMajor, string 303, the subtype's name,
// pszAfterSub, string 301, the format text, pszEnd. NULL texts count as empty.
void MediaTypeAsText(const AM_MEDIA_TYPE* pmt, LPWSTR pszText, int cchText, LPCWSTR pszAfterMajor,
                     LPCWSTR pszAfterSub, LPCWSTR pszEnd);
