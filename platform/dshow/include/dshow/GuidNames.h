// GuidNames["guid"]: the public name of a DirectShow GUID ("MEDIATYPE_Video",
// "MEDIASUBTYPE_YUY2", "FORMAT_VideoInfo"...), "GUID_NULL" for the null GUID and
// "Unknown GUID Name" for any other. Read-only; any thread.
#pragma once
#include <windows.h>

class CGuidNameList {
public:
    const char* operator[](const GUID& guid) const;
};

extern const CGuidNameList GuidNames;
