// The twenty feature commands of hwsvc_detect. Each asks the BIOS (function 9610h) through
// CallBiosService with g_bWow64 and returns its result number: the exit code of the tool.
// Called once per run on the tool's one thread; none prints anything.
#pragma once
#include <windows.h>

// Any failed BIOS request.
const int kResultRequestFailed = 99999;

int Get8021(HANDLE* phDevice);
int GetVGA(HANDLE* phDevice);
int GetPANEL(HANDLE* phDevice);
int GetBT(HANDLE* phDevice);
int GetCCD(HANDLE* phDevice);
int GetTouchPad(HANDLE* phDevice);
int Get3G(HANDLE* phDevice);
int GetCPU(HANDLE* phDevice);
int GetODD(HANDLE* phDevice);
int GetTPM(HANDLE* phDevice);
int GetGS(HANDLE* phDevice);
int GetFP(HANDLE* phDevice);
int GetSC(HANDLE* phDevice);
int Get3GBRAND(HANDLE* phDevice);
int GetSUBBRAND(HANDLE* phDevice);
int GetBTBRAND(HANDLE* phDevice);
int EnBT(HANDLE* phDevice);
int DisBT(HANDLE* phDevice);
int En3G(HANDLE* phDevice);
int Dis3G(HANDLE* phDevice);
