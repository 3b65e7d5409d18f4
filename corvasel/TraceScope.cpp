#include "TraceScope.h"

void TraceScope::WriteLine(const char* pszText, const char* pszSuffix) {
    TraceLog("%s%s", pszText, pszSuffix);
}
