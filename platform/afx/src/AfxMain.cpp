// The GUI entry point of programs built on the framework (link with -municode -mwindows).
// Built as its own object library (afx_main), linked only into programs that run on the framework.
#include "afx/AfxGlobals.h"

extern "C" int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
