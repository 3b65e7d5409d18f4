// The module handle of the filter module, recorded by DllEntryPoint. On its own, so that code
// which reads it (resources of pages and strings) links into programs without the module's
// entry and template table; there it stays NULL, which the resource functions read as the
// program itself.
#include <windows.h>

HINSTANCE g_hInst = nullptr;
