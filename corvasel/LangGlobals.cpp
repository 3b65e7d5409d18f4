// The language module's strings, for programs that do not define them themselves (see
// LangText.h).
#include "LangText.h"

CString g_strLangFile;
CString g_strLangCode;
CString g_strLangSection;
